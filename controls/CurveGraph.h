#pragma once

#include "Rgb.h"

#include <span>

// What a Plot needs of the graph it draws on. The response graph widget
// implements it; the maths itself never sees a widget.
class LCurveGraph {
public:
    virtual ~LCurveGraph() = default;

    // Stores (or replaces in place) the curve with this id, x = 0..n-1.
    // True when a curve with the id existed.
    virtual bool FFTDraw(std::span<const double> y, int id, Rgb colour, int style) = 0;
    virtual bool RemovePlot(int id) = 0;
    // Band block at data position (x, y); index 0..49.
    virtual void DrawBlock(double y, double x, Rgb colour, int index, bool hidden, int shape) = 0;
    virtual void SetBlockParameter(int index, double freqHz, double gainDb, double q, int filterCode) = 0;
    // Parameter texts of the band being edited and the fill under its curve.
    virtual void DrawParam(int displayType, double y, double x, float freqHz, double q, Rgb colour) = 0;
    virtual void DrawCurveFill(int displayType, std::span<const double> curve) = 0;
    virtual void SetCurveDisplay(bool on) = 0;

protected:
    LCurveGraph() = default;
    LCurveGraph(const LCurveGraph&) = default;
    LCurveGraph& operator=(const LCurveGraph&) = default;
};
