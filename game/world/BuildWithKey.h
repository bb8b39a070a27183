#pragma once
// A building entered only while its one key item is held. Without the key, the second message
// says what is missing (or, with none given, keeps the building's secret). The airport and the
// rainbow building are this and nothing more: they differ in the key and that message.
#include "game/world/Build.h"

namespace game {

class BuildWithKey : public Build {
public:
    void start() override;
    void onTap() override;

protected:
    struct Key {
        int item_id;
        const char* missing;   // the second message while the key is not held
        const char* missingJ;  // and its Japanese twin
    };
    explicit BuildWithKey(const Key& key) : key_(key) {}

private:
    Key key_;
};

}  // namespace game
