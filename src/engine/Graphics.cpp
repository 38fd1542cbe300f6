#include "engine/Graphics.h"

#include "engine/Camera.h"
#include "engine/DrawRegistry.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneWalker.h"
#include "engine/Screen.h"

namespace engine {

void BuildDrawList(DrawList& list) {
    list.commands.clear();
    list.screen = {Screen::Width(), Screen::Height()};
    list.pictures = Resources::PictureGeneration();
    Camera* cam = SceneWalker::MainCamera();
    list.clearColor = cam ? cam->backgroundColor : Color::White();
    SceneWalker::CameraScope scope;
    for (const DrawRoot& root : SceneWalker::CollectRoots()) {
        bool group = root.IsGroup();
        SceneWalker::Walk(root, [&](GameObject* g, const WalkState& s) {
            for (size_t i = 0; i < g->Components().size(); ++i) {
                const DrawKind* kind = DrawRegistry::At(g, i).drawer;
                if (!kind) continue;
                Component* comp = g->Components()[i].get();
                if (!comp->Enabled()) continue;
                // An item's walk draws that item alone.
                if (!group && comp != root.component) continue;
                const size_t before = list.commands.size();
                kind->draw(*comp, list, s);
                if (s.clipped)
                    for (size_t k = before; k < list.commands.size(); ++k) {
                        list.commands[k].clipped = true;
                        list.commands[k].clip = s.clip;
                    }
            }
        });
    }
}

}  // namespace engine
