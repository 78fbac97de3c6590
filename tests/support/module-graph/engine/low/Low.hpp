#pragma once
#include "engine/low/Private.hpp"
#include "game/app/App.hpp"
