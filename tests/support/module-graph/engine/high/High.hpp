#pragma once
#include "engine/low/Low.hpp"
#include "engine/low/Private.hpp"
