#pragma once

class LMyFFTDrawPhase;

// The property values the main window gives every response graph: fixed
// ranges over 12.7 Hz .. 24.5 kHz and -18..+18, the 96 kHz grid, and the
// fonts (DejaVu Sans at 11 pixels, without smoothing, so that the graphs
// look the same on every machine).
void ApplyResponseGraphForm(LMyFFTDrawPhase& graph);

// Switches the labels between magnitude (dB) and phase (degrees); the curves
// are the caller's to recompute.
void ApplyResponseGraphMode(LMyFFTDrawPhase& graph, bool phase);
