#pragma once

namespace tabulo::gui {

// The program's name, icon and icon theme, set once after the application object exists.
void SetUpApplication();

}  // namespace tabulo::gui
