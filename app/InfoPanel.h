#pragma once

#include <string>

#include "engine/scene/Behaviour.h"

// The privacy information panel.
class InfoPanel final : public Behaviour {
public:
    // The privacy-policy page (a setting); empty: nothing is opened.
    static inline std::string PrivacyPolicyAddress;
    void PrivacyPolicyClick();
    // Consent is asked by the advert service's own dialog, which this build does not have.
    void EditConsentClick() {}
};
