#pragma once

// Maps the fonts the forms name ("宋体", "Arial") to installed ones and makes
// the interface font one that holds Chinese.
namespace Fonts {
void install();
} // namespace Fonts
