// The magic shop: its greeting, the Inform / Save / Exit menu and the experience message.
#pragma once

void ExperienceMessage();
void MagicShop();
