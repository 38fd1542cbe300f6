#include "wordpacks/WordShop.h"

#include <algorithm>
#include <cstdio>

#include "common/WordBook.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "appflow/GameManager.h"
#include "common/SoundManager.h"
#include "engine/Random.h"
#include "plugin/PluginManager.h"
#include "plugin/ui/UIManager.h"

namespace {

void setActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (g && g->ActiveSelf() != on) g->SetActive(on);
}

void setText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (t) t->text = text;
}

}  // namespace

std::string WordShop::Said(const std::string& id, const std::string& english) {
    return BrelkPlugin::UI::UIManager::Localized(id, english);
}

std::string WordShop::SizeText(long long bytes) {
    char buffer[32];
    if (bytes >= 1000 * 1000)
        std::snprintf(buffer, sizeof buffer, "%.1f MB", static_cast<double>(bytes) / 1e6);
    else
        std::snprintf(buffer, sizeof buffer, "%lld KB", std::max<long long>(1, (bytes + 500) / 1000));
    return buffer;
}

void WordShop::Start() {
    Refresh();
}

void WordShop::Refresh() {
    if (fetching_) return;
    fetching_ = true;
    setText(status, Said("packs_looking", kLooking));
    setActive(retry, false);
    engine::Ref<WordShop> self(this);
    WordPacks::Instance()->FetchOffers([self](bool ok, std::vector<WordPacks::Offer> offers) {
        if (self) self->StartRoutine(self->ShowOnceLoaded(ok, std::move(offers)));
    });
}

engine::Routine WordShop::ShowOnceLoaded(bool ok, std::vector<WordPacks::Offer> offers) {
    // The installed packs are listed with the offers: those kept from earlier runs first finish loading.
    engine::WaitUntil loaded{[] { return !WordPacks::Instance()->Loading(); }};
    co_await loaded;
    Show(ok, std::move(offers));
}

void WordShop::Show(bool ok, std::vector<WordPacks::Offer> offers) {
    fetching_ = false;
    for (Row& row : rows_)
        if (row.root) engine::Destroy(row.root.Get());
    rows_.clear();
    fetchedOk_ = ok;
    fetched_ = ok ? std::move(offers) : std::vector<WordPacks::Offer>{};
    offers_ = fetched_;
    // The installed packs are listed too (marked ready), offline or not on the server's list any more.
    for (const WordPacks::Pack& pack : WordPacks::Instance()->Installed()) {
        const bool listed = std::any_of(offers_.begin(), offers_.end(),
                                        [&](const WordPacks::Offer& o) { return o.name == pack.name; });
        if (listed) continue;
        WordPacks::Offer installed;
        installed.name = pack.name;
        installed.title = pack.title;
        installed.words = static_cast<int>(pack.words.size());
        offers_.push_back(installed);
    }
    // The packs in the language of the words first, each group in the list's order.
    const std::string language(WordLetters::Code(WordBook::Current()));
    std::stable_partition(offers_.begin(), offers_.end(),
                          [&](const WordPacks::Offer& offer) { return offer.language == language; });
    if (!ok) {
        setText(status, Said("packs_no_list", kNoList));
        setActive(retry, true);
    } else {
        setText(status, offers_.empty() ? Said("packs_none", kNone) : Said("packs_choose", kChoose));
    }
    listFailed_ = !ok;
    applyListTop();
    for (size_t i = 0; i < offers_.size(); ++i) {
        if (!makeRow || !list) break;
        Row row = makeRow(list.Get(), offers_[i], static_cast<int>(i));
        row.name = offers_[i].name;
        const std::string name = row.name;
        engine::Ref<WordShop> self(this);
        if (row.get)
            row.get->onClick.AddListener([self, name] {
                if (self) self->Get(name);
            });
        if (row.remove)
            row.remove->onClick.AddListener([self, name] {
                if (self) self->AskToRemove(name);
            });
        rows_.push_back(std::move(row));
        ShowState(rows_.back(), offers_[i]);
    }
}

void WordShop::PlaceList(float top) {
    listTop_ = top;
    listTopKnown_ = true;
    applyListTop();
}

void WordShop::applyListTop() {
    if (!list) return;
    auto* place = list->GetComponent<engine::RectTransform>();
    if (!listTopKnown_) listTop_ = place->anchoredPosition.y, listTopKnown_ = true;
    place->anchoredPosition.y = listTop_ - (listFailed_ ? retryRoom : 0);
}

WordShop::Row* WordShop::RowOf(const std::string& name) {
    for (Row& row : rows_)
        if (row.name == name) return &row;
    return nullptr;
}

void WordShop::ShowState(Row& row, const WordPacks::Offer& offer) {
    WordPacks* packs = WordPacks::Instance();
    const bool installed = packs->Find(offer.name) != nullptr;
    const bool fetching = packs->Installing(offer.name);
    setActive(row.bar, fetching);
    if (row.remove) setActive(engine::Ref<engine::GameObject>(row.remove->gameObject), installed);
    // A ready pack's button opens it (its level choice); one being fetched waits.
    if (row.get) row.get->interactable = !fetching;
    setText(row.getLabel, installed  ? Said("packs_installed", "Ready")
                          : fetching ? Said("packs_wait", "Wait")
                                     : Said("packs_get", "Get"));
    if (installed) {
        setText(row.note, Said("packs_ready", kReady));
    } else if (!fetching) {
        std::string note = SizeText(offer.bytes);
        if (offer.words > 0)
            note = BrelkPlugin::UI::UIManager::Localized("packs_words", "{0} words", {std::to_string(offer.words)}) +
                   " · " + note;
        setText(row.note, note);
    }
}

void WordShop::Get(const std::string& name) {
    Row* row = RowOf(name);
    if (!row || WordPacks::Instance()->Installing(name)) return;
    if (const WordPacks::Pack* pack = WordPacks::Instance()->Find(name)) {
        SoundManager::PlaySound("LevelOrCategorySelect");
        GameManager::difficulty = pack->category;
        GameManager::LoadScene(pack->scene);
        return;
    }
    SoundManager::PlaySound("LevelOrCategorySelect");
    engine::Ref<WordShop> self(this);
    WordPacks::Instance()->Install(
        name,
        [self, name](int percent) {
            if (self) self->ShowProgress(name, percent);
        },
        [self, name](bool ok) {
            if (self) self->Finished(name, ok);
        });
    ShowProgress(name, 0);
}

void WordShop::ShowProgress(const std::string& name, int percent) {
    Row* row = RowOf(name);
    if (!row) return;
    percent = std::clamp(percent, 0, 100);
    setActive(row->bar, true);
    if (row->get) row->get->interactable = false;
    setText(row->getLabel, Said("packs_wait", "Wait"));
    if (row->fill)
        row->fill->sizeDelta = {row->barWidth * static_cast<float>(percent) / 100.f, row->fill->sizeDelta.y};
    setText(row->note,
            BrelkPlugin::UI::UIManager::Localized("packs_fetching", "Fetching… {0} %", {std::to_string(percent)}));
}

void WordShop::Finished(const std::string& name, bool ok) {
    Row* row = RowOf(name);
    if (!row) return;
    for (const WordPacks::Offer& offer : offers_)
        if (offer.name == name) ShowState(*row, offer);
    if (ok) {
        if (row->fill) row->fill->sizeDelta = {row->barWidth, row->fill->sizeDelta.y};
        SoundManager::PlaySound("goodjob");
    } else {
        setText(row->note, Said("packs_failed", kFailed));
    }
}

void WordShop::AskToRemove(const std::string& name) {
    if (asking_ || !RowOf(name) || !WordPacks::Instance()->Find(name)) return;
    BrelkPlugin::PluginManager* plugin = BrelkPlugin::PluginManager::Instance();
    if (!plugin || !plugin->UI()) {
        engine::Debug::LogError("WordShop: removing a pack needs the parental gate of the service plugin, "
                                "which is not running");
        return;
    }
    SoundManager::PlaySound("LevelOrCategorySelect");
    asking_ = true;
    engine::Ref<WordShop> self(this);
    const int num1 = engine::Random::Range(1, 5);
    const int num2 = engine::Random::Range(1, 9);
    auto* gate = plugin->UI()->showParentalDialog(num1, num2, [self, name](bool passed) {
        if (!self) return;
        if (passed)
            self->Ask(name);
        else
            self->asking_ = false;
    });
    if (!gate) asking_ = false;
}

void WordShop::Ask(const std::string& name) {
    BrelkPlugin::PluginManager* plugin = BrelkPlugin::PluginManager::Instance();
    if (!plugin || !plugin->UI()) {
        asking_ = false;
        return;
    }
    using BrelkPlugin::UI::UIManager;
    using Kind = BrelkPlugin::Native::DialogButtonKind;
    engine::Ref<WordShop> self(this);
    plugin->UI()->showDialog(
        UIManager::Localized(kRemoveTitleId, kRemoveTitle), UIManager::Localized(kRemoveMessageId, kRemoveMessage),
        {UIManager::Localized(kRemoveId, kRemove), UIManager::Localized(kKeepId, kKeep)},
        [self, name](int button) {
            if (!self) return;
            self->asking_ = false;
            if (button != 0 || !WordPacks::Instance()->Remove(name)) return;
            // Listed again as the server offers it (not installed), or gone when only installed.
            self->Show(self->fetchedOk_, self->fetched_);
        },
        {Kind::Yes, Kind::No});
}
