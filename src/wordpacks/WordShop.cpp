#include "wordpacks/WordShop.h"

#include <algorithm>
#include <cstdio>

#include "common/WordBook.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "appflow/GameManager.h"
#include "common/SoundManager.h"

namespace {

void setActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (g && g->ActiveSelf() != on) g->SetActive(on);
}

void setText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (t) t->text = text;
}

}  // namespace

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
    setText(status, kLooking);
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
    offers_ = ok ? std::move(offers) : std::vector<WordPacks::Offer>{};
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
        setText(status, kNoList);
        setActive(retry, true);
    } else {
        setText(status, offers_.empty() ? kNone : kChoose);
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
    // A ready pack's button opens it (its level choice); one being fetched waits.
    if (row.get) row.get->interactable = !fetching;
    setText(row.getLabel, installed ? "Ready" : fetching ? "Wait" : "Get");
    if (installed) {
        setText(row.note, kReady);
    } else if (!fetching) {
        std::string note = SizeText(offer.bytes);
        if (offer.words > 0) note = std::to_string(offer.words) + " words · " + note;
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
    setText(row->getLabel, "Wait");
    if (row->fill)
        row->fill->sizeDelta = {row->barWidth * static_cast<float>(percent) / 100.f, row->fill->sizeDelta.y};
    setText(row->note, "Fetching… " + std::to_string(percent) + " %");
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
        setText(row->note, kFailed);
    }
}
