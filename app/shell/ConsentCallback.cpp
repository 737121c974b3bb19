/*
 * Logs the consent callback, then makes sure adverts are initialised.
 */
#include "app/shell/ConsentCallback.h"

#include "app/services/AdsManager.h"
#include "engine/platform/Debug.h"

void ConsentCallback::OnCallback() {
    Debug::Log("consent callback");
    AdsManager::EnsureInitialized();
}
