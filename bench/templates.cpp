// Copying a cached 40-object template into the scene.
#include <benchmark/benchmark.h>

#include "../tests/support/TempDir.h"
#include "platform/app/Engine.h"

namespace {

// Gives each copied object an integer, a 64-bit integer and a string to carry, so the copy
// involves more than one kind of field.
class Ticker : public eng::Behaviour {
public:
    int hp = 0;
    int64_t gold = 0;
    std::string name;
    static void describe(eng::Describe<Ticker>& d) {
        d.field("hp", &Ticker::hp).field("gold", &Ticker::gold).field("name", &Ticker::name);
    }
};
TT_BEHAVIOUR(Ticker);

// The root and its 39 children make the 40 objects. Children set all three Ticker fields; the
// root's Ticker keeps its defaults.
void BM_CopyTemplate40(benchmark::State& state) {
    testing_support::TempDir dir;
    std::string children;
    for (int i = 0; i < 39; ++i) {
        // JSON allows no trailing comma, so one goes before each child but the first.
        if (i) children += ",";
        children += R"({"name": "Enemy)" + std::to_string(i) +
                    R"(", "pos": [1, 2, 0], "sprite": {"image": "Sprites/X", "order": 3}, "hit": {"w": 1, "h": 1},
                       "behaviours": [{"class": "Ticker", "hp": 5, "gold": 7, "name": "slime"}]})";
    }
    dir.write("content/Prefabs/Big.json",
              R"({"name": "Big", "behaviours": [{"class": "Ticker"}], "children": [)" + children + "]}");
    eng::Engine engine(dir.engineOptions());
    if (!engine.templates().load("Prefabs/Big")) state.SkipWithError("template did not load");
    for (auto _ : state) {
        eng::Object* root = engine.templates().instantiate("Prefabs/Big");
        benchmark::DoNotOptimize(root);
        // Teardown is timed along with the copy; without it the copies would pile up from pass to
        // pass.
        engine.world().destroy(root);
        engine.world().collect();
    }
    state.SetLabel("40 objects");
}
BENCHMARK(BM_CopyTemplate40)->Unit(benchmark::kMicrosecond);

}  // namespace
