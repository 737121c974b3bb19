/*
 * Passes a click on the row's button to OnClick and starts its icon loading.
 */
#include "app/catalogues/CatalogRow.h"

#include "app/catalogues/WebImage.h"
#include "engine/ui/Button.h"

void CatalogRow::Awake() {
    if (Button* b = DownloadButton.get()) b->onClick.AddListener(this, [this] { OnDownloadClick(); });
}

void CatalogRow::LoadIcon() {
    if (WebImage* loader = IconLoader.get()) {
        loader->Url = IconUrl;
        // Switched off first, so that enabling is a real change even if the loader was already on.
        loader->SetEnabled(false);
        loader->SetEnabled(true);
    }
}

void CatalogRow::OnDownloadClick() {
    if (OnClick) OnClick(*this);
}
