#include "scenes/StickerRoomArrangement.h"

#include <cmath>
#include <exception>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/RectTransform.h"
#include "interaction/entities/IEGroundSurface.h"
#include "interaction/state/StateManager.h"
#include "scenes/RoomSticker.h"
#include "scenes/StickerPlayroom.h"
#include "scenes/StickerRoomState.h"

StateManagerDelegate::StateType StickerRoomArrangement::GetStateType() {
    return StateTypeOf<StickerRoomState>();
}

StateManager* StickerRoomArrangement::Manager() const {
    return GetComponent<StateManager>();
}

void StickerRoomArrangement::Start() {
    // A sticker laid out on a shelf stands under it, as one put down there does, so that it is drawn with
    // the shelf's others in the order of their depth.
    if (StickerPlayroom* r = room.Get())
        for (RoomSticker* s : r->Stickers())
            for (const auto& ref : r->shelves) {
                IEGroundSurface* shelf = ref.Get();
                if (!shelf || s->transform->Parent() != r->transform) continue;
                const float x = s->transform->Position().x;
                if (std::abs(s->Bottom() - shelf->Top()) < 1e-3f && x >= shelf->Left() &&
                    x <= shelf->Right()) {
                    if (auto* rect = s->GetComponent<engine::RectTransform>()) rect->ForceUpdate();
                    s->transform->SetParent(shelf->transform, true);
                }
            }
    if (StateManager* manager = Manager()) manager->CopyState(START);
    if (StickerPlayroom* r = room.Get())
        r->onStickerMoved.AddListener([this](const std::string&) { dirty_ = true; });
    if (!engine::PlayerPrefs::HasKey(KEY)) return;
    if (!Apply(engine::PlayerPrefs::GetString(KEY))) {
        engine::Debug::LogError("StickerRoom: the stored arrangement can't be read; the room starts tidy",
                                gameObject);
        Keep();
    }
}

void StickerRoomArrangement::Update() {
    if (!dirty_) return;
    if (StickerPlayroom* r = room.Get())
        for (RoomSticker* s : r->Stickers())
            if (s->IsHeld() || s->IsMoving()) return;
    Keep();
}

void StickerRoomArrangement::OnDestroy() {
    if (dirty_) Keep();
}

void StickerRoomArrangement::Keep() {
    dirty_ = false;
    engine::PlayerPrefs::SetString(KEY, Record());
    engine::PlayerPrefs::Save();
}

std::string StickerRoomArrangement::Record() const {
    nlohmann::json stickers = nlohmann::json::object();
    StickerPlayroom* r = room.Get();
    if (r)
        for (RoomSticker* s : r->Stickers()) {
            engine::Transform* parent = s->transform->Parent();
            const engine::Vector3 p = s->transform->localPosition;
            stickers[s->word] = {{"on", parent && parent != r->transform ? parent->gameObject->name : ""},
                                 {"x", p.x},
                                 {"y", p.y},
                                 {"z", p.z}};
        }
    const nlohmann::json record = {{"count", r ? r->Stickers().size() : 0}, {"stickers", stickers}};
    return record.dump();
}

bool StickerRoomArrangement::Apply(const std::string& text) {
    StickerPlayroom* r = room.Get();
    if (!r) return false;
    struct Place {
        engine::Transform* parent;
        engine::Vector3 at;
    };
    std::map<std::string, Place> places;
    try {
        const nlohmann::json record = nlohmann::json::parse(text);
        const nlohmann::json& stickers = record.at("stickers");
        if (!record.at("count").is_number_unsigned() || !stickers.is_object()) return false;
        // Made for another number of stickers: another layout, whose places mean nothing here.
        if (record.at("count").get<size_t>() != r->Stickers().size()) return true;
        for (const auto& [word, entry] : stickers.items()) {
            const std::string on = entry.at("on").get<std::string>();
            const engine::Vector3 at{entry.at("x").get<float>(), entry.at("y").get<float>(),
                                     entry.at("z").get<float>()};
            if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z)) return false;
            // The floor, or one of the room's shelves (nothing else a sticker could stand on).
            engine::Transform* parent = on.empty() ? r->transform : nullptr;
            for (const auto& shelf : r->shelves)
                if (IEGroundSurface* surface = shelf.Get();
                    surface && !on.empty() && surface->gameObject->name == on)
                    parent = surface->transform;
            if (!parent) return false;
            places[word] = {parent, at};
        }
    } catch (const std::exception&) {
        return false;
    }
    for (RoomSticker* s : r->Stickers()) {
        auto it = places.find(s->word);
        if (it == places.end()) continue;
        s->StopMoving();
        if (s->transform->Parent() != it->second.parent) s->transform->SetParent(it->second.parent, false);
        s->transform->localPosition = it->second.at;
        // Inside the room's bounds whatever the record says.
        engine::BoxCollider2D* main = s->MainCollider();
        s->transform->SetPosition(
            r->Clamp(s->transform->Position(), main ? main->size * 0.5f : engine::Vector2{}));
    }
    return true;
}

void StickerRoomArrangement::CopyStateTo(IState* state) {
    auto* snapshot = dynamic_cast<StickerRoomState*>(state);
    StickerPlayroom* r = room.Get();
    if (!snapshot || !r) return;
    snapshot->places.clear();
    for (RoomSticker* s : r->Stickers()) {
        engine::Transform* parent = s->transform->Parent();
        snapshot->places[s->word] = {parent ? parent->gameObject : nullptr, s->transform->localPosition};
    }
}

void StickerRoomArrangement::CopyStateFrom(IState* state) {
    auto* snapshot = dynamic_cast<StickerRoomState*>(state);
    StickerPlayroom* r = room.Get();
    if (!snapshot || !r) return;
    for (RoomSticker* s : r->Stickers()) {
        auto it = snapshot->places.find(s->word);
        if (it == snapshot->places.end() || s->IsHeld()) continue;
        engine::GameObject* owner = it->second.parent.Get();
        engine::Transform* parent = owner ? owner->transform : r->transform;
        s->StopMoving();
        if (s->transform->Parent() != parent) s->transform->SetParent(parent, false);
        s->transform->localPosition = it->second.localPosition;
    }
}

void StickerRoomArrangement::TidyUp() {
    StateManager* manager = Manager();
    if (!manager) {
        engine::Debug::LogError("The sticker room has no state manager to tidy up with", gameObject);
        return;
    }
    // Applying the state last applied does nothing: the room has been played with since.
    manager->currentState.Reset();
    manager->currentStateIndex = -1;
    manager->SetState(START);
    dirty_ = true;
    engine::Debug::Log("sticker room tidied up", gameObject);
    onTidied.Invoke();
}
