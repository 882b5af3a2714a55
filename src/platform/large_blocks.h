#pragma once
// Live curves grow by one point per sample for as long as a rundown lasts,
// in arrays that double their room when full. Left to its default, the C
// library keeps blocks of up to 32 MB in its heap, where a grown array is
// copied whole, all arrays of a curve set in the same tick: after minutes of
// recording that copy alone outlasts a 5 ms tick. Blocks from 1 MB up are
// given their own pages instead, which the system moves to a larger place
// without copying. Called once, first thing in main.
void map_large_blocks();
