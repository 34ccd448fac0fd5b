// The title page shown at start-up and the credits page that ends the game.
#pragma once

void TitleScreen();
[[noreturn]] void CreditsScreen();
