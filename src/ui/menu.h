// The command menu: eight items in the top-left corner and a cursor moved by the arrow keys.
#pragma once

// The menu window at (0, 0)-(115, 45), its eight items and the cursor at (CursorX, CursorY).
void DrawCommandMenu();
// Runs the menu from "Talk" until Escape (or Quit, which never returns); the menu stays on
// the screen until the caller redraws the view.
void CommandMenu();
