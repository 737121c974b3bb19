/*
 * Switches the streams of a remote character on or off together, passing over the ones not set.
 */
#include "online/replication/OnlinePlayRemotePlayer.h"

#include "engine/net/NetworkView.h"
#include "engine/net/TransformMotionSync.h"

void OnlinePlayRemotePlayer::SetSync(bool on) {
    if (MotionSync) MotionSync->SetEnabled(on);
    if (AnimatorNetView) AnimatorNetView->SetEnabled(on);
    if (MainNetView) MainNetView->SetEnabled(on);
}
