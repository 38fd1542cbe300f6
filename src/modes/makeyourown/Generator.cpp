#include "modes/makeyourown/Generator.h"

#include "appflow/GameManager.h"
#include "appflow/SceneBuilder.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/InputField.h"
#include "plugin/PluginManager.h"
#include "plugin/ui/UIManager.h"
#include "common/SoundManager.h"

using BrelkPlugin::UI::UIManager;

engine::Ref<Generator> Generator::Instace;
std::vector<std::string> Generator::userInputs;
std::vector<std::string> Generator::finalUserInputs;
DifficultyLecvel Generator::lastDifficultyLevel = DifficultyLecvel::EASY;
std::map<DifficultyLecvel, std::vector<std::string>> Generator::typedTexts_;

std::vector<std::string> Generator::TypedTexts(DifficultyLecvel difficulty) {
    auto it = typedTexts_.find(difficulty);
    return it == typedTexts_.end() ? std::vector<std::string>{} : it->second;
}

void Generator::ForgetTypedTexts() {
    typedTexts_.clear();
}

void Generator::Awake() {
    Instace = this;
    lastDifficultyLevel = difficultyLevel;
}

DifficultyLecvel Generator::CurrentDifficulty() {
    if (Instace) lastDifficultyLevel = Instace->difficultyLevel;
    return lastDifficultyLevel;
}

void Generator::Start() {
    lastDifficultyLevel = difficultyLevel;
    const int limit = TypedWords::characterLimit(difficultyLevel);
    // The words played last at this difficulty, in fields the scene left empty.
    const std::vector<std::string> typed = TypedTexts(difficultyLevel);
    for (size_t i = 0; i < userEntries.size(); ++i)
        if (auto& field = userEntries[i]; field && field->text.empty() && i < typed.size())
            field->text = typed[i];
    for (const auto& field : userEntries)
        if (field) {
            field->characterLimit = limit;
            // A text put in by the scene is cut to the limit too.
            field->SetTextWithoutNotify(TypedWords::limitToCharacters(field->text, limit));
        }
    SceneBuilder* builder = SceneBuilder::Instance();
    GameManager* gm = GameManager::Existing();
    const std::string previous = gm ? gm->PreviousSceneName() : std::string();
    if (builder && builder->Transition && builder->Transition->ActiveSelf() &&
        previous != "GeneratorDifficulty")
        StartRoutine(TransitionBuffer());
}

engine::Routine Generator::TransitionBuffer() {
    co_await engine::WaitForSeconds{0.5};
    // The fields are uncovered before the loader's own end of the change: its blocker of taps goes with
    // the overlay, or the first tap on a field that shows would be swallowed unseen.
    if (SceneBuilder* builder = SceneBuilder::Instance(); builder && builder->Transition) {
        builder->Transition->SetActive(false);
        if (builder->touchControl) builder->touchControl->SetActive(false);
    }
}

void Generator::SubmitButton() {
    std::vector<std::string> texts;
    texts.reserve(userEntries.size());
    for (const auto& field : userEntries) texts.push_back(field ? field->text : std::string());
    lastSubmission_ = TypedWords::checkSubmission(texts, difficultyLevel);
    if (!lastSubmission_.userInputs.empty()) userInputs = lastSubmission_.userInputs;
    if (!lastSubmission_.accepted) {
        engine::Debug::Log(
            std::string("Generator: words refused: ") + TypedWords::refusalText(lastSubmission_.refusal) +
            (lastSubmission_.field >= 0 ? " (field " + std::to_string(lastSubmission_.field + 1) + ")"
                                        : std::string()));
        ShowWarningDailog();
        return;
    }
    const auto changes = TypedWords::changesOf(texts, lastSubmission_);
    if (changes.empty()) {
        MakePuzzle(texts);
        return;
    }
    const Warning notice = NoticeFor(changes);
    BrelkPlugin::PluginManager* plugin = BrelkPlugin::PluginManager::Instance();
    BrelkPlugin::UI::UIManager* ui = plugin ? plugin->UI() : nullptr;
    if (!ui) {
        engine::Debug::LogWarning("Generator: no dialog service to say what changes: " + notice.message, gameObject);
        MakePuzzle(texts);
        return;
    }
    engine::Ref<Generator> self(this);
    const TypedWords::Submission submission = lastSubmission_;
    ui->showDialog(notice.title, notice.message, {notice.button, UIManager::Localized("change_back", "Change the words")},
                   [self, texts, submission](int index) {
                       SoundManager::PlaySound("play");
                       if (index != 0 || !self) return;
                       self->lastSubmission_ = submission;
                       self->MakePuzzle(texts);
                   });
}

void Generator::MakePuzzle(const std::vector<std::string>& texts) {
    finalUserInputs = lastSubmission_.finalUserInputs;
    lastDifficultyLevel = difficultyLevel;
    typedTexts_[difficultyLevel] = texts;
    GameManager::LoadScene("GeneratorGamePlay");
}

Generator::Warning Generator::NoticeFor(const std::vector<TypedWords::Change>& changes) {
    Warning w;
    w.title = UIManager::Localized("change_title", "Before the puzzle is made");
    w.button = UIManager::Localized("change_ok", "Make the puzzle");
    for (const auto& c : changes) {
        if (!w.message.empty()) w.message += "\n";
        const std::string box = std::to_string(c.field + 1);
        if (c.kind == TypedWords::Change::Kind::Repeated)
            w.message += UIManager::Localized("change_repeated", "Box {0}: \"{1}\" is already in box {2}, so it is used once.",
                                              {box, c.typed, std::to_string(c.sameAs + 1)});
        else
            w.message += UIManager::Localized("change_letters", "Box {0}: \"{1}\" becomes \"{2}\" (a word is made of letters only).",
                                              {box, c.typed, c.word});
    }
    return w;
}

Generator::Warning Generator::WarningFor(const TypedWords::Submission& refused) {
    using BrelkPlugin::UI::UIManager;
    using TypedWords::Refusal;
    Warning w;
    w.title = UIManager::Localized("warning_title", "Warning !!!");
    w.button = UIManager::Localized("ok", "ok");
    const char* id = nullptr;
    switch (refused.refusal) {
        case Refusal::EmptyField:
            id = "warning_empty";
            break;
        case Refusal::ContainsSpace:
            id = "warning_space";
            break;
        case Refusal::TooLong:
            id = "warning_too_long";
            break;
        case Refusal::NoLetters:
            id = "warning_letters";
            break;
        case Refusal::None:
        case Refusal::NoField:
            break;
    }
    const std::string plain = "Only alphabets are allowed in the text box";
    w.message = id ? UIManager::Localized(id, plain) : plain;
    // "{0}": the box, counted from 1.
    if (size_t at = w.message.find("{0}"); at != std::string::npos)
        w.message.replace(at, 3, std::to_string(refused.field + 1));
    return w;
}

void Generator::ShowWarningDailog() {
    const Warning warning = WarningFor(lastSubmission_);
    BrelkPlugin::PluginManager* plugin = BrelkPlugin::PluginManager::Instance();
    BrelkPlugin::UI::UIManager* ui = plugin ? plugin->UI() : nullptr;
    if (!ui) {
        engine::Debug::LogWarning("Generator: no dialog service to show the warning: " + warning.message,
                                  gameObject);
        return;
    }
    ui->showDialog(warning.title, warning.message, {warning.button}, [](int index) {
        if (index == 0) SoundManager::PlaySound("play");
    });
}
