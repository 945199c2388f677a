#pragma once

class ProgramWindows;

// The proof window's axis slider, on the user-interface thread, in the parent's program windows:
// "proof/slider" opens the proof of Inter (a variable font) for a 25-character Latin sample at
// the nine sizes of its waterfall, then moves the weight slider a step at a time through
// instances not drawn before, each step laid out and painted at once (counters
// new_median_ns, new_p95_ns), and redraws the same instance as often (same_median_ns,
// same_p95_ns), its reference; steps, how many. "proof/pango": the same waterfall laid out and
// drawn by Pango and cairo (drawnWaterfall, as the sheet draws it) at new instances (new_median_ns,
// new_p95_ns), the way the window does not take.
void registerProofBenchmark(ProgramWindows& windows);
