#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QPointF>
#include <QRawFont>

#include <array>

// Whole numbers drawn from the glyphs of a font looked up once: a value that changes every frame then costs
// no text layout, only the drawing of glyphs the paint engine has cached.
class NumberGlyphs {
public:
    explicit NumberGlyphs(const QFont& font);

    // False for a font whose glyphs cannot be looked up this way; such a font is drawn as text.
    bool Valid() const { return valid_; }
    qreal Ascent() const { return font_.ascent(); }
    qreal Height() const { return font_.ascent() + font_.descent(); }
    // `value`'s glyphs ending at `right` on the baseline `baseline`.
    QGlyphRun Run(long long value, qreal right, qreal baseline) const;

private:
    static constexpr std::size_t kMinus = 10;  // after the ten digits

    QRawFont font_;
    std::array<quint32, 11> glyphs_{};
    std::array<qreal, 11> advances_{};
    bool valid_ = false;
};
