// The program's one random source: the C run-time's generator, started at state 1 and
// never seeded again, so a run's random picks depend only on how many draws came before.
#pragma once

// Draws the next number, 0 to 32767: state = state × 214013 + 2531011, (state >> 16) & 0x7FFF.
int DrawRandom();

// Puts the generator back to its state at program start (a test's fresh run).
void ResetRandomSource();
