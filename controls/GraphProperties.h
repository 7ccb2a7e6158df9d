/*
 * Holds the settings of the response graph as plain protected fields with working defaults, for a
 * graph class to inherit. It checks nothing itself: limits and derived values are applied by the
 * deriving class when it stores a value. The range ends and their logarithms belong together, as
 * the pixel mapping reads both on a Log axis.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// The values of the response graph's properties, kept together so that one
// graph can take over another's (LMyFFTDrawPhase::AssignPlotProperties).
// What each setter redraws is LMyFFTDrawPhase's business.
class LGraphProperties {
public:
    enum class AxisStyle { Box, Centered, CenteredBox, LB, None };
    enum class AxisFormat { Linear, Log };
    enum class SampleRate { n48000, n96000, n192000 };
    // Order matters: the data width is 256 shifted left by the enumerator, so n4096, the fifth,
    // gives 256 << 4 = 4096.
    enum class FFTNumber { n256, n512, n1024, n2048, n4096 };

protected:
    // Setters fill this with {font, colour}, so the member order counts.
    struct LabelFont {
        QFont font;
        QColor colour;
    };

    bool autoRedraw_ = true;
    QColor axisColor_{0, 140, 0};
    QColor gridColor_{0, 72, 0};
    QColor background_{Qt::black};
    AxisStyle axisStyle_ = AxisStyle::CenteredBox;
    AxisFormat xFormat_ = AxisFormat::Linear;
    AxisFormat yFormat_ = AxisFormat::Linear;
    bool showXLabel_ = true;
    bool showYLabel_ = true;
    bool showCoordinates_ = true;
    // While on, the range is derived from the curves and overwrites the x ends below.
    bool xAutoScale_ = true;
    bool yAutoScale_ = true;
    bool mouseControl_ = true;
    // Half the side of a point's square in pixels, kept within 1 to 10 by its setter.
    int pointSize_ = 2;
    double yLabelScale_ = 1.0;
    double yMax_ = 18.0;
    double yMin_ = -18.0;
    double xMax_ = 4130.0;
    double xMin_ = 1030.0;
    // log10 of the range ends, for the Log formats.
    double logXMin_ = 0.0, logXMax_ = 0.0, logYMin_ = 0.0, logYMax_ = 0.0;
    int xLabelPrecision_ = 4;
    int yLabelPrecision_ = 5;
    int xLabelDigits_ = 4;
    int yLabelDigits_ = 4;
    bool showHorzGrid_ = true;
    bool showVertGrid_ = true;
    bool showHorzTicks_ = true;
    bool showVertTicks_ = true;
    int horzTickLength_ = 0;
    int vertTickLength_ = 0;
    int numHorzGrid_ = 11;
    int numVertGrid_ = 10;
    bool showXTitle_ = false;
    bool showYTitle_ = false;
    bool showPlotTitle_ = false;
    QString xTitle_ = QStringLiteral("Frequency ");
    QString yTitle_ = QStringLiteral("dB");
    QString yLabel_ = QStringLiteral("dB");
    QString plotTitle_ = QStringLiteral("Frequency Response");
    LabelFont plotTitleFont_;
    LabelFont axisTitleFont_;
    LabelFont axisLabelFont_;
    LabelFont mouseCoordFont_;
    SampleRate sampleRate_ = SampleRate::n48000;
    FFTNumber fftNumber_ = FFTNumber::n4096;
};
