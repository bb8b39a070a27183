#pragma once
// One story condition of a stage root, talking object, move object or building: a test on a
// story flag and what it does when it holds.
#include <string>

#include "platform/content/Registry.h"

namespace game {

struct Condition {
    std::string kind;  // "flag_on", "flag_message", "flag_show", "flag_hide"
    int flag = 0;
    std::string message;
    std::string messageJ;
    std::string message2;
    std::string message2J;
    int flag_on = 0;

    static void describe(eng::Describe<Condition>& d) {
        d.field("kind", &Condition::kind)
            .field("flag", &Condition::flag)
            .field("message", &Condition::message)
            .field("messageJ", &Condition::messageJ)
            .field("message2", &Condition::message2)
            .field("message2J", &Condition::message2J)
            .field("flag_on", &Condition::flag_on);
    }
};

}  // namespace game
