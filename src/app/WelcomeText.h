#pragma once

#include "engine/OutputDocument.h"

namespace tabulo {

// The text the desktop program's list shows before the first list is made.
void WriteWelcomeText(OutputDocument& document);

}  // namespace tabulo
