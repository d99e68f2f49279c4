#pragma once

// The export moved beside the list skeleton that runs it.
#include "widgets/ListExport.h"
