// Drawing a board-sized frame with the software renderer (what a headless screenshot costs): 144 tiles
// with letters, 10 labels and 10 semi-transparent found-word lines, on a 1080 x 1920 canvas and on a
// half-size one. And the first drawing of a page of fifteen word pictures (read from their 512 px files,
// with their smaller copies made), which a screen pays once when it opens.
#include <benchmark/benchmark.h>

#include <string>

#include "backends/sdl/SoftwareCanvas.h"

namespace {

engine::DrawList BoardFrame() {
    using engine::Color;
    using engine::DrawCommand;
    engine::DrawList list;
    list.screen = {1080, 1920};
    list.clearColor = Color::FromHex(0xFFF4DC);
    const int n = 12;
    const float tile = 84, gap = 4, left = (1080 - n * (tile + gap)) / 2, bottom = 400;
    DrawCommand board;
    board.kind = DrawCommand::Kind::Image;
    board.rect = {left - 20, bottom - 20, n * (tile + gap) + 40, n * (tile + gap) + 40};
    board.color = Color::FromHex(0xFFFFFF, 0.9f);
    board.cornerRadius = 40;
    list.commands.push_back(board);
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            DrawCommand t;
            t.kind = DrawCommand::Kind::Image;
            t.rect = {left + col * (tile + gap), bottom + row * (tile + gap), tile, tile};
            t.color = Color::FromHex((row + col) % 2 ? 0xE3F2FD : 0xFFF8E1);
            t.cornerRadius = 16;
            list.commands.push_back(t);
            DrawCommand letter;
            letter.kind = DrawCommand::Kind::Text;
            letter.rect = t.rect;
            letter.runs.push_back({std::string(1, char('A' + (row * 7 + col * 3) % 26)), 60, false, false,
                                   Color::FromHex(0x263238)});
            list.commands.push_back(letter);
        }
    for (int i = 0; i < 10; ++i) {
        DrawCommand label;
        label.kind = DrawCommand::Kind::Text;
        label.rect = {float(40 + (i % 2) * 520), float(1560 + (i / 2) * 70), 480, 64};
        label.runs.push_back({"WORD " + std::to_string(i), 48, i % 3 == 0, i % 4 == 0, Color::FromHex(0x37474F)});
        list.commands.push_back(label);
    }
    const uint32_t okabeIto[] = {0xE69F00, 0x56B4E9, 0x009E73, 0xF0E442, 0x0072B2, 0xD55E00, 0xCC79A7, 0x000000};
    for (int i = 0; i < 10; ++i) {
        DrawCommand line;
        line.kind = DrawCommand::Kind::Line;
        float y = bottom + 40 + i * 2 * (tile + gap);
        line.points = {{left + 40, y}, {left + 40 + (5 + i % 5) * (tile + gap), y + (i % 3) * (tile + gap)}};
        line.width = 60;
        line.startColor = line.endColor = Color::FromHex(okabeIto[i % 8], 0.45f);
        list.commands.push_back(line);
    }
    return list;
}

void BM_SoftwareRenderBoardFrame(benchmark::State& state) {
    const int width = int(state.range(0)), height = width * 1920 / 1080;
    engine::SoftwareCanvas canvas(width, height);
    if (!canvas.Ok()) {
        state.SkipWithError(canvas.Error().c_str());
        return;
    }
    engine::DrawList frame = BoardFrame();
    canvas.Render(frame);  // fills the caches, as the frames before a screenshot would
    for (auto _ : state) {
        canvas.Render(frame);
        benchmark::DoNotOptimize(canvas.PixelARGB(width / 2, height / 2));
    }
    state.SetLabel(std::to_string(frame.commands.size()) + " commands");
}
BENCHMARK(BM_SoftwareRenderBoardFrame)->Arg(1080)->Arg(540)->Unit(benchmark::kMillisecond);

void BM_FirstDrawOfAPictureGallery(benchmark::State& state) {
    engine::SoftwareCanvas canvas(540, 960);
    if (!canvas.Ok()) {
        state.SkipWithError(canvas.Error().c_str());
        return;
    }
    const char* words[] = {"cat",  "dog",  "cow",  "pig",   "fox",   "owl",   "bear",  "duck",
                           "frog", "fish", "lion", "tiger", "horse", "mouse", "rabbit"};
    engine::DrawList page;
    page.screen = {1080, 1920};
    page.clearColor = engine::Color::FromHex(0xFFF4DC);
    for (int i = 0; i < 15; ++i) {
        engine::DrawCommand picture;
        picture.kind = engine::DrawCommand::Kind::Image;
        picture.rect = {float(40 + (i % 5) * 200), float(400 + (i / 5) * 200), 160, 160};
        picture.image = std::string("Pictures/") + words[i];
        picture.preserveAspect = true;
        page.commands.push_back(picture);
    }
    for (auto _ : state) {
        canvas.Renderer()->ClearCaches();
        canvas.Render(page);
        benchmark::DoNotOptimize(canvas.PixelARGB(120, 480));
    }
    if (canvas.Renderer()->GetStats().pictures != 15) state.SkipWithError("the word pictures are missing");
}
BENCHMARK(BM_FirstDrawOfAPictureGallery)->Unit(benchmark::kMillisecond);

}  // namespace
