#pragma once
// reflect.h with the whole JSON library: for the components that describe a field as a JSON
// value of their own (an object, an array) or read a call's arguments by hand.
#include <nlohmann/json.hpp>

#include "platform/core/reflect.h"
