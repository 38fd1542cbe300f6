// The scene of a word pack: the level choice of the pack's topic, built from the pack's scene
// description (builder "WordPack", parameters "title" and "picture"). It plays in the mode whose
// category screen opened it (little ones or picture clues); its level buttons play the pack's levels.
#include "wordpacks/WordPackScene.h"

#include "appflow/GameManager.h"
#include "appflow/ModeTable.h"
#include "wordpacks/WordPacks.h"
#include "engine/AssetBundle.h"
#include "engine/BundleSceneBuilders.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "puzzle/LevelChoice.h"

namespace {

// The mode of the category screen the child came from: the entry under the pack's own in the history;
// the first mode whose category choice shows word packs when none is there.
const ModeEntry& modeFromHistory() {
    const auto& modes = ModeTable::Modes();
    const ModeEntry* first = nullptr;
    for (const ModeEntry& m : modes)
        if (m.wordPacks && !first) first = &m;
    if (GameManager* gm = GameManager::Existing()) {
        const auto& history = gm->History();
        for (size_t i = history.size(); i-- > 0;)
            for (const ModeEntry& m : modes)
                if (m.wordPacks && history[i] == m.categoryScreen) return m;
    }
    return first ? *first : modes.front();
}

void buildWordPackScene(engine::Scene&, const engine::BundleScene& scene) {
    const ModeEntry& mode = modeFromHistory();
    const std::string bundle = scene.bundle->name();
    if (const WordPacks::Pack* pack = WordPacks::Existing() ? WordPacks::Existing()->Find(bundle) : nullptr) {
        // Opened by anything but the pack's card (the bundle's own scene load), the levels are still the
        // pack's.
        GameManager::difficulty = pack->category;
    } else {
        engine::Debug::LogWarning("WordPackScene: the pack " + bundle +
                                  " is not installed; its level buttons play the chosen category's levels");
    }
    LevelChoice choice;
    choice.family = mode.color;
    choice.title = "Pick a level";
    choice.titleId = "pick_level";
    choice.modePicture = mode.picture;
    choice.topic = LevelChoice::Topic{engine::AssetBundle::ResourcePath(bundle, scene.Parameter("picture")),
                                      scene.Parameter("title", bundle), ""};
    choice.labels = LevelNumberLabels();
    choice.levelScreen = mode.difficultyScreen;
    BuildLevelChoice(choice);
}

}  // namespace

void RegisterWordPackScenes() {
    engine::BundleSceneBuilders::Register(WordPacks::kBuilder, buildWordPackScene);
}
