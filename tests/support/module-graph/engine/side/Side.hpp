#pragma once
#include "engine/low/Low.hpp"
  #  include "engine/high/High.hpp"
