#pragma once

// Kept where it first lived; the condition is shared by every layer.
#include "data/SqlCondition.h"
