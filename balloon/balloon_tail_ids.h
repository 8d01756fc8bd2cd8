// Ids of the speech balloon's tail bitmaps, shared by their resource script and the balloon's
// code. Plain macros, since the resource compiler reads this file too.
#pragma once

// The tail, 32 × 32: down to the bottom right, and its mirror image.
#define IDB_TAIL_TO_RIGHT 109
#define IDB_TAIL_TO_LEFT 110
