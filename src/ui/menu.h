// The command menu: eight items in the top-left corner and a cursor moved by the arrow keys.
#pragma once

void DrawCommandMenu();
void CommandMenu();
