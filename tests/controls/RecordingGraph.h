/*
 * Keeps a record of each drawing request and paints nothing. The name of every call goes into one
 * list in order of arrival, and its arguments into a list for that kind of call, so entry n of
 * such a list belongs to the nth call of that name. Nothing is cleared here, so a test that needs
 * an empty record starts with a new graph.
 */
#pragma once

#include "CurveGraph.h"

#include <string>
#include <vector>

// Records what a Plot asks of its graph.
class RecordingGraph : public LCurveGraph {
public:
    struct Curve {
        int id;
        std::vector<double> y;
        Rgb colour;
        int style;
    };
    struct Block {
        // y stands before x, as in DrawBlock. The initialisers below go by position, so a swap of
        // the two would still compile.
        double y, x;
        Rgb colour;
        int index;
        bool hidden;
        int shape;
    };
    struct BlockParameter {
        int index;
        double freqHz, gainDb, q;
        int filterCode;
    };
    struct Param {
        int displayType;
        double y, x;
        float freqHz;
        double q;
        Rgb colour;
    };

    std::vector<std::string> calls;
    std::vector<Curve> curves;
    std::vector<int> removed;
    std::vector<Block> blocks;
    std::vector<BlockParameter> parameters;
    std::vector<Param> params;
    std::vector<std::vector<double>> fills;
    std::vector<bool> displays;

    bool FFTDraw(std::span<const double> y, int id, Rgb colour, int style) override
    {
        calls.push_back("FFTDraw");
        // The span only views the caller's values, which may change by the next call, so they are
        // copied.
        curves.push_back({id, {y.begin(), y.end()}, colour, style});
        // The tests rely on DrawSum returning true in spite of this false.
        return false;
    }
    bool RemovePlot(int id) override
    {
        calls.push_back("RemovePlot");
        removed.push_back(id);
        return true;
    }
    void DrawBlock(double y, double x, Rgb colour, int index, bool hidden, int shape) override
    {
        calls.push_back("DrawBlock");
        blocks.push_back({y, x, colour, index, hidden, shape});
    }
    void SetBlockParameter(int index, double freqHz, double gainDb, double q, int filterCode) override
    {
        calls.push_back("SetBlockParameter");
        parameters.push_back({index, freqHz, gainDb, q, filterCode});
    }
    void DrawParam(int displayType, double y, double x, float freqHz, double q, Rgb colour) override
    {
        calls.push_back("DrawParam");
        params.push_back({displayType, y, x, freqHz, q, colour});
    }
    void DrawCurveFill(int /*displayType*/, std::span<const double> curve) override
    {
        calls.push_back("DrawCurveFill");
        // Copied for the same reason as in FFTDraw; the display type is not kept.
        fills.emplace_back(curve.begin(), curve.end());
    }
    void SetCurveDisplay(bool on) override
    {
        calls.push_back("SetCurveDisplay");
        displays.push_back(on);
    }
};
