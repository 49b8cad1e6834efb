/*
 * Describes the tutorial components, the inventory panel and the counting label to the shared
 * Registry. The entries pair a text name with a member pointer, for configured fields and for
 * methods that can be run by name. Run-time state such as a step's order or the panel's
 * generatedItems is not listed.
 */
#include "game/RegisterGameTypes.h"
#include "game/tutorial/ButtonTutorial.h"
#include "game/tutorial/GameTutorial.h"
#include "game/tutorial/InstructionTutorial.h"
#include "game/tutorial/ItemsHandler.h"
#include "game/tutorial/LevelInstruction.h"
#include "game/tutorial/NumberCounter.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialManager.h"
#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace kestra {

void RegisterTutorialTypes() {
    auto& reg = Registry::Get();
    // Text is listed, but Awake replaces it with the label found on the same object.
    reg.Component<NumberCounter>("NumberCounter")
        .Field("Text", &NumberCounter::Text)
        .Field("CountFPS", &NumberCounter::CountFPS)
        .Field("Duration", &NumberCounter::Duration)
        .Field("NumberFormat", &NumberCounter::NumberFormat)
        .Method("SetValue", &NumberCounter::SetValue)
        .Method("UpdateText", &NumberCounter::UpdateText);
    // objectiveText is left out because ShowObjective fetches it at each call.
    reg.Component<LevelInstruction>("LevelInstruction")
        .Field("delay", &LevelInstruction::delay)
        .Field("okBtn", &LevelInstruction::okBtn)
        .Method("ShowObjective", &LevelInstruction::ShowObjective);
    // nextMsg and x are left out: Start and the acknowledgements set them.
    reg.Component<GameTutorial>("GameTutorial")
        .Field("Instruction", &GameTutorial::Instruction)
        .Field("MsgPanel", &GameTutorial::MsgPanel)
        .Method("ShowInstruction", &GameTutorial::ShowInstruction);
    // No fields: TutorialManager::OnEnable writes order and manager into each step it holds.
    reg.Component<Tutorial>("Tutorial").Method("CheckIfHappening", &Tutorial::CheckIfHappening);
    reg.Component<ButtonTutorial>("ButtonTutorial").Base<Tutorial>().Field("btn", &ButtonTutorial::btn);
    // "CompleteTutorial" is the text InstructionTutorial passes to both Invoke and CancelInvoke.
    reg.Component<InstructionTutorial>("InstructionTutorial")
        .Base<Tutorial>()
        .Field("showTime", &InstructionTutorial::showTime)
        .Method("CompleteTutorial", &InstructionTutorial::CompleteTutorial);
    reg.Component<TutorialManager>("TutorialManager")
        .Field("tutorialName", &TutorialManager::tutorialName)
        .Field("frequency", &TutorialManager::frequency)
        .Field("tutorials", &TutorialManager::tutorials)
        .Field("afterEvent", &TutorialManager::afterEvent)
        .Method("CompletedTutorial", &TutorialManager::CompletedTutorial)
        .Method("SetNextTutorial", &TutorialManager::SetNextTutorial)
        .Method("CompletedAllTutorials", &TutorialManager::CompletedAllTutorials);
    reg.Component<ItemsHandler>("ItemsHandler")
        .Field("itemTemplate", &ItemsHandler::itemTemplate)
        .Field("content", &ItemsHandler::content)
        .Method("UpdateInventory", &ItemsHandler::UpdateInventory);
}

}  // namespace kestra
