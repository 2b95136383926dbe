// The escape menu: a black pause screen that waits for Escape (quit), F1
// (resume) or F2 (restart from the opening).
#pragma once

// MODAL_QUIT, MODAL_CONTINUE or MODAL_RESTART. The newly pressed keys are
// cleared on the way out, so the closing key does not act again.
int Call_Escape();
