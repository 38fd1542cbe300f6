#include "appflow/Generator.h"

#include "appflow/GameManager.h"
#include "appflow/SceneBuilder.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/InputField.h"
#include "plugin/PluginManager.h"
#include "plugin/ui/UIManager.h"
#include "puzzle/SoundManager.h"

engine::Ref<Generator> Generator::Instace;
std::vector<std::string> Generator::userInputs;
std::vector<std::string> Generator::finalUserInputs;
DifficultyLecvel Generator::lastDifficultyLevel = DifficultyLecvel::EASY;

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
    for (const auto& field : userEntries)
        if (field) {
            field->characterLimit = limit;
            // A text put in by the scene is cut to the limit too.
            field->SetTextWithoutNotify(TypedWords::limitToCharacters(field->text, limit));
        }
    SceneBuilder* builder = SceneBuilder::Instance();
    GameManager* gm = GameManager::Existing();
    const std::string previous = gm ? gm->PreviousSceneName() : std::string();
    if (builder && builder->Transition && builder->Transition->ActiveSelf() && previous != "GeneratorDifficulty")
        StartRoutine(TransitionBuffer());
}

engine::Routine Generator::TransitionBuffer() {
    co_await engine::WaitForSeconds{0.5};
    if (SceneBuilder* builder = SceneBuilder::Instance(); builder && builder->Transition)
        builder->Transition->SetActive(false);
}

void Generator::SubmitButton() {
    std::vector<std::string> texts;
    texts.reserve(userEntries.size());
    for (const auto& field : userEntries) texts.push_back(field ? field->text : std::string());
    lastSubmission_ = TypedWords::checkSubmission(texts, difficultyLevel);
    if (!lastSubmission_.userInputs.empty()) userInputs = lastSubmission_.userInputs;
    if (!lastSubmission_.accepted) {
        engine::Debug::Log(std::string("Generator: words refused: ") + TypedWords::refusalText(lastSubmission_.refusal) +
                           (lastSubmission_.field >= 0 ? " (field " + std::to_string(lastSubmission_.field + 1) + ")"
                                                       : std::string()));
        ShowWarningDailog();
        return;
    }
    finalUserInputs = lastSubmission_.finalUserInputs;
    lastDifficultyLevel = difficultyLevel;
    GameManager::LoadScene("GeneratorGamePlay");
}

void Generator::ShowWarningDailog() {
    BrelkPlugin::PluginManager* plugin = BrelkPlugin::PluginManager::Instance();
    BrelkPlugin::UI::UIManager* ui = plugin ? plugin->UI() : nullptr;
    if (!ui) {
        engine::Debug::LogWarning("Generator: no dialog service to show the warning: Only alphabets are allowed in the text box",
                                  gameObject);
        return;
    }
    ui->showDialog("Warning !!!", "Only alphabets are allowed in the text box", {"ok"}, [](int index) {
        if (index == 0) SoundManager::PlaySound("play");
    });
}
