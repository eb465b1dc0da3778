#include "platform/spinner/fading_circle.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/testing/tester.h"
#include "engine/ui/element.h"
#include "engine/ui/primitives/content.h"
#include "engine/ui/primitives/layout.h"

namespace {

using namespace engine;
using platform::spinner::FadingCircle;
using platform::spinner::fadingCircleDotOpacity;
using platform::spinner::kFadingCircleDots;

TEST(FadingCircle, EachDotFadesFromItsTurnUntilTheNext) {
  struct Case {
    int dot;
    double phase, opacity;
  };
  const Case cases[] = {
      {0, 0.0, 1.0},
      {3, 0.25, 1.0},
      {6, 0.5, 1.0},
      {11, 11.0 / 12, 1.0},
      {0, 0.25, 1.0 - 0.25 * 0.85},
      {3, 0.0, 1.0 - 0.75 * 0.85},  // not yet its turn: nearly faded
      {0, 0.5, 1.0 - 0.5 * 0.85},
      {1, 0.0, 1.0 - (11.0 / 12) * 0.85},  // just before its turn: the dimmest
      {0, 1.25, 1.0 - 0.25 * 0.85},        // a phase past the cycle wraps
  };
  for (const Case& c : cases)
    EXPECT_NEAR(fadingCircleDotOpacity(c.dot, c.phase), c.opacity, 1e-9) << "dot " << c.dot << " at " << c.phase;
  for (int i = 0; i < kFadingCircleDots; ++i) {
    double o = fadingCircleDotOpacity(i, 0.37);
    EXPECT_GE(o, platform::spinner::kFadingCircleMinOpacity);
    EXPECT_LE(o, 1.0);
  }
}

// Paints what the mounted spinner shows and reads the alpha at the centre of
// dot `dot` (on a ring of `size`).
struct Painted {
  cairo_surface_t* surface;
  explicit Painted(PrimitiveElement& canvas, int size)
      : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size)) {
    cairo_t* cr = cairo_create(surface);
    canvas.props<CanvasProps>().paint(cr, Size{double(size), double(size)});
    cairo_destroy(cr);
    cairo_surface_flush(surface);
  }
  ~Painted() { cairo_surface_destroy(surface); }
  int alphaOfDot(int dot, int size) const {
    double dotSize = size * 0.15, orbit = (size - dotSize) / 2, angle = 2 * M_PI * dot / kFadingCircleDots - M_PI / 2;
    int x = int(std::lround(size / 2.0 + orbit * std::cos(angle))),
        y = int(std::lround(size / 2.0 + orbit * std::sin(angle)));
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x] >> 24;
  }
};

TEST(FadingCircle, TheLitDotRunsClockwiseOnTheFakeClock) {
  Tester tester;
  tester.mount(
      Center(make<FadingCircle>(platform::spinner::FadingCircleProps{.color = Color(0xFFFF7A00), .size = 80})));
  auto canvas = [&]() -> PrimitiveElement& { return tester.primitive(byKind(PrimitiveKind::Canvas)); };
  EXPECT_EQ(tester.rectOf(byKind(PrimitiveKind::Canvas)).width, 80);
  {
    Painted start(canvas(), 80);
    EXPECT_EQ(start.alphaOfDot(0, 80), 255);
    EXPECT_LT(start.alphaOfDot(3, 80), 110);  // 0.3625 of full
  }
  // The clock ticks every 16 ms; each step lands just past the quarter, the
  // half and the full cycle of 1200 ms.
  tester.pump(Millis(310));  // last tick at 304 ms
  {
    Painted quarter(canvas(), 80);
    EXPECT_GE(quarter.alphaOfDot(3, 80), 250);
    EXPECT_NEAR(quarter.alphaOfDot(0, 80), std::lround(255 * fadingCircleDotOpacity(0, 304.0 / 1200)), 2);
    EXPECT_LT(quarter.alphaOfDot(4, 80), quarter.alphaOfDot(2, 80));
  }
  tester.pump(Millis(300));  // last tick at 608 ms
  {
    Painted half(canvas(), 80);
    EXPECT_GE(half.alphaOfDot(6, 80), 250);
    EXPECT_NEAR(half.alphaOfDot(0, 80), std::lround(255 * fadingCircleDotOpacity(0, 608.0 / 1200)), 2);
  }
  tester.pump(Millis(620));  // last tick at 1216 ms: round again, dot 0 is lit once more
  {
    Painted again(canvas(), 80);
    EXPECT_GE(again.alphaOfDot(0, 80), 240);
  }
}

TEST(FadingCircle, KeepsNoQuietWaitWaitingAndStopsWhenRemoved) {
  Tester tester;
  tester.mount(make<FadingCircle>(platform::spinner::FadingCircleProps{.size = 22}));
  EXPECT_TRUE(tester.pumpUntilSettled());
  EXPECT_GT(tester.clock().activeTimers(), 0u);  // still turning
  tester.mount(SizedBox(10, 10));
  tester.pump();
  EXPECT_EQ(tester.clock().activeTimers(), 0u);
}

}  // namespace
