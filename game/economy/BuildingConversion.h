#pragma once
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/economy/BaseBuilding.h"

namespace tavrill {

class BuildingConversionUI;
class EpisodeDataController;
struct ConversionModel;

// Turns wood or stone into gold over time: 10 × rate input into rate gold
// every 2 s, the rate being the hero's cutting or mining level. The remaining
// input is saved, and on return the time away is credited.
class BuildingConversion : public BaseBuilding {
public:
    static inline Event<int, int, int> SaveConversion;  // (building id, UTC seconds, input left)
    static inline Event<> ResourcesUpdated;

    static constexpr float kStepSeconds = 2.0f;
    static constexpr float kSaveSeconds = 10.0f;
    static constexpr int kInputPerGold = 10;

    ObjectRef<GameObject> Canvas;
    ObjectRef<tavrill::BuildingConversionUI> BuildingConversionUI;
    ObjectRef<GameObject> WoodToGoldMesh;
    ObjectRef<GameObject> StoneToGoldMesh;
    int InputAmount = 0;  // wood or stone still to convert
    int BuildingId = 0;   // unique within the planet; the key of its saved record

    void Awake() override;
    void Update() override;
    void Init() override;
    void Show() override;
    void Hide() override;
    void OnBuyButtonClicked() override;
    void UpdateMesh() override;
    void OnResourceChangedEvent() override;

    void Offer1ButtonClicked();
    void Offer2ButtonClicked();
    void CalculateOffers();
    void LoadBuildingData();

    bool IsConversionActive() const { return _isConversionActive; }
    int SkillLevel() const { return _skillLevel; }
    int Offer1Input() const { return _offer1Input; }
    int Offer2Input() const { return _offer2Input; }
    int Offer1Gold() const { return _offer1Gold; }
    int Offer2Gold() const { return _offer2Gold; }

    // What a stored conversion has produced after `elapsedSeconds` away: the
    // gold to credit and the input left. A clock that went backwards credits nothing.
    struct Resume {
        int Gold = 0;
        int InputLeft = 0;
    };
    static Resume ResumeAfter(int lastInputAmount, long long elapsedSeconds, int skillLevel);

private:
    void TakeOffer(int input);
    void StepConversion();
    void UpdateSkillLevel();
    int& HeroInput() const;
    void AddGold(int gold);
    void Save();

    int _offer1Input = 0;
    int _offer2Input = 0;
    int _offer1Gold = 0;
    int _offer2Gold = 0;
    bool _isConversionActive = false;
    double _lastSaveTime = 0.0;
    float _lastUpdateTime = 0.0f;
    int _skillLevel = 1;
    ObjectRef<tavrill::EpisodeDataController> _episodeDataController;
    Subscription _levelGained;
};

}  // namespace tavrill
