#pragma once
#include "engine/low/Low.hpp"
#include "engine/low/Private.hpp"
#include "game/missing/Missing.hpp"
