// Laying out and drawing label texts with the real fonts: wrapping a paragraph into a box
// (every candidate line is measured) and rendering texts the cache has not seen.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/renderer.h"
#include "engine/sdl/text_raster.h"

namespace {

struct Sample {
    const char* language;
    const char* text;
};
// A terms-box paragraph in Latin, a Hindi one and a Thai one (which has few spaces).
const Sample kSamples[] = {
    {"en",
     "You got 5 colour bombs! Tap the booster to use one. Match three or more jellies of the same colour "
     "to clear them, and reach the goal before your moves run out."},
    {"hi",
     "आपको 5 रंग बम मिले! इस्तेमाल के लिए बूस्टर छुएँ। एक ही रंग की तीन या अधिक जेली मिलाएँ और चालें "
     "खत्म होने से पहले लक्ष्य तक पहुँचें।"},
    {"th",
     "คุณได้รับระเบิดสี 5 ลูก! แตะบูสเตอร์เพื่อใช้งาน จับคู่เยลลี่สีเดียวกันสามชิ้นขึ้นไปเพื่อเก็บ "
     "และทำเป้าหมายให้สำเร็จก่อนที่จำนวนครั้งจะหมด"},
};

void BM_Text_Wrap(benchmark::State& state) {
    eng::sdl::TextRaster text;
    const Sample& s = kSamples[state.range(0)];
    for (auto _ : state) benchmark::DoNotOptimize(text.measure(s.text, 20, eng::Size(300, 0), s.language));
    state.SetLabel(s.language);
}
BENCHMARK(BM_Text_Wrap)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_Text_Render(benchmark::State& state) {
    eng::sdl::TextRaster text;
    const Sample& s = kSamples[state.range(0)];
    eng::DrawText t;
    t.size = 20;
    t.box = eng::Size(300, 0);
    t.color = eng::Color4(255, 255, 255, 255);
    t.language = s.language;
    int n = 0;
    for (auto _ : state) {
        t.text = std::string(s.text) + std::to_string(n++);  // a text the cache has not seen
        benchmark::DoNotOptimize(text.block(t));
        text.endFrame();
    }
    state.SetLabel(s.language);
}
BENCHMARK(BM_Text_Render)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
