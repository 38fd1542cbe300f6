#pragma once
// The long-lived navigation controller: the shared values screens hand to each other (level number,
// category, puzzles started for the rate-us prompt), the history of scenes behind the back key, and the
// picture database of the picture clues.
//
// This is the part the word-search screens need; the back rules' time guard, the first-play path, the
// exit question, the top-bar buttons and the paced interstitial are added with the navigation screens.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "puzzle/ImageScriptable.h"

class GameManager : public engine::Component {
public:
    // 1-based level to play (the level data's list index + 1).
    static int levelNumber;
    // The number of the chosen category.
    static int difficulty;
    // Word-search puzzles started since the rate prompt was last dealt with.
    static int rateUsCounter;

    bool isRateUsDialogPopped = false;
    // Pictures and spoken words by word, in lower case.
    std::shared_ptr<ImageScriptable> imagesDatabase;

    // The single instance; created on a new scene object named "GameManager" when there is none.
    static GameManager* Instance();
    // The single instance, or nullptr, without creating one.
    static GameManager* Existing();

    int historyCount() const { return static_cast<int>(historyS.size()); }
    // The top of the history (the current scene after a finished load); empty when the history is empty.
    std::string PreviousSceneName() const;
    const std::vector<std::string>& History() const { return historyS; }

    // Pushes the scene on the history unless it is the top already, then asks the scene loader to run
    // the transition to it.
    static void LoadScene(const std::string& scenename);
    // Asks the scene loader for the scene without touching the history.
    static void LoadRecentScene(const std::string& recentScene);

    // Back: the word-search screens go back two steps (past the level choice) and start the zigzag words
    // from the first again, every other screen goes back one. Plays "back". A history that would run
    // empty is left alone (logged).
    void OnBack();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<std::string> historyS;
    static engine::Ref<GameManager> instance;
};
