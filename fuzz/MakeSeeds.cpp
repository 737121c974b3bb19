// Writes the starting corpus of every fuzz target into <dir>/<target>/: files made by our own writers
// (PNG, prefs text, gzip members, STL, level and blueprint texts, slot files, peers' records, map scenes,
// the translation table),
// plus small JPEG, BMP and TGA pictures of the kinds players load.
#include <turbojpeg.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/services/TextResources.h"
#include "blocks/connections/ConnectionsData.h"
#include "core/bearings/JointData.h"
#include "core/records/MultiblockData.h"
#include "core/util/StringCompressor.h"
#include "engine/net/INetTransport.h"
#include "engine/net/NetCodec.h"
#include "engine/net/NetHub.h"
#include "engine/net/RealtimeClient.h"
#include "engine/net/RoomOptions.h"
#include "engine/platform/Debug.h"
#include "engine/platform/detail/PrefsText.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture2D.h"
#include "export/ExportMesh.h"
#include "export/ExportOptions.h"
#include "export/StlExporter.h"
#include "saves/SaveJson.h"

namespace fs = std::filesystem;

namespace {

// Missing folders are created and a file of the same name is replaced, so the tool can be run
// again on the same corpus folder. The stream is a temporary, so the file is closed when the
// statement ends.
void Write(const fs::path& file, const void* data, size_t size) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(static_cast<const char*>(data), std::streamsize(size));
}
void Write(const fs::path& file, const std::vector<uint8_t>& bytes) { Write(file, bytes.data(), bytes.size()); }
void Write(const fs::path& file, const std::string& text) { Write(file, text.data(), text.size()); }

// Appends the low `bytes` bytes of `v`, lowest first: 300 in two bytes becomes 44, 1. `bytes` must
// not exceed 4, the width of `v`.
void Le(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// The channels wrap modulo 256 on the wider picture: red at x = 7 is 280, stored as 24. Alpha
// falls by 20 per column, so formats that keep it get more than a constant channel.
Texture2D Gradient(int w, int h) {
    Texture2D t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.SetPixel32(x, y, Color32(uint8_t(x * 40), uint8_t(y * 60), 90, uint8_t(255 - x * 20)));
    return t;
}

// `cmyk` reads the RGBA bytes as CMYK, which makes a four-channel file.
std::vector<uint8_t> Jpeg(const Texture2D& t, int subsampling, bool progressive, bool cmyk = false) {
    // The library allocates `out` itself because it starts null with size 0, so it has to be
    // released with `tjFree`. A failed compression returns an empty vector.
    tjhandle handle = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const auto pixels = t.GetPixels32();
    // The first row in memory is the bottom one, as in the BMP and TGA writers below, and the flag
    // tells the encoder so.
    const int flags = TJFLAG_BOTTOMUP | (progressive ? TJFLAG_PROGRESSIVE : 0);
    std::vector<uint8_t> bytes;
    if (tjCompress2(handle, reinterpret_cast<const unsigned char*>(pixels.data()), t.width(), t.width() * 4, t.height(),
                    cmyk ? TJPF_CMYK : TJPF_RGBA, &out, &size, subsampling, 80, flags) == 0)
        bytes.assign(out, out + size);
    tjFree(out);
    tjDestroy(handle);
    return bytes;
}

// 24-bit BMP, bottom row first, rows padded to four bytes.
std::vector<uint8_t> Bmp(const Texture2D& t) {
    // Rounds a row up to a multiple of four: 3 pixels are 9 bytes and take 12, 17 pixels are 51
    // bytes and take 52.
    const uint32_t stride = (uint32_t(t.width()) * 3 + 3) / 4 * 4, pixels = stride * uint32_t(t.height());
    std::vector<uint8_t> b = {'B', 'M'};
    // The pixels start at byte 54, after a 14-byte file header and a 40-byte info header. The 3x2
    // picture has two rows of 12 bytes, so its size field is 78.
    Le(b, 54 + pixels, 4);
    Le(b, 0, 4);
    Le(b, 54, 4);
    Le(b, 40, 4);
    Le(b, uint32_t(t.width()), 4);
    Le(b, uint32_t(t.height()), 4);
    Le(b, 1, 2);
    Le(b, 24, 2);
    // The remaining info fields stay zero, which among other things means uncompressed pixels.
    for (int i = 0; i < 6; ++i) Le(b, 0, 4);
    for (int y = 0; y < t.height(); ++y) {
        for (int x = 0; x < t.width(); ++x) {
            const Color32 c = t.GetPixel32(x, y);
            b.insert(b.end(), {c.b, c.g, c.r});
        }
        // Pads the row to `stride`; a row of 3 pixels gets three zero bytes.
        b.resize(b.size() + stride - uint32_t(t.width()) * 3, 0);
    }
    return b;
}

// 32-bit TGA, bottom row first; run-length packets of one pixel each when `rle`.
std::vector<uint8_t> Tga(const Texture2D& t, bool rle) {
    // Type 10 is run-length true colour and type 2 is plain true colour. With the fields appended
    // below the header is 18 bytes long, with no identification text and no colour map.
    std::vector<uint8_t> b = {0, 0, uint8_t(rle ? 10 : 2), 0, 0, 0, 0, 0};
    Le(b, 0, 2);
    Le(b, 0, 2);
    Le(b, uint32_t(t.width()), 2);
    Le(b, uint32_t(t.height()), 2);
    b.push_back(32);
    // Eight alpha bits; the origin bits stay clear, which puts the first row at the bottom.
    b.push_back(8);
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            const Color32 c = t.GetPixel32(x, y);
            // In 0x81 the high bit marks a run and the low bits hold its length less one. At width
            // 17, pixel 0 is raw and eight runs cover 1-2 up to 15-16, filling the row exactly.
            // The width must be odd here: at an even width the last run would pass the end of the
            // row.
            if (rle) b.push_back(x % 2 ? 0x81 : 0x00);  // alternate a run of two and a raw pixel
            b.insert(b.end(), {c.b, c.g, c.r, c.a});
            if (rle && x % 2) ++x;
        }
    return b;
}

// The options name no file because the bytes go to the caller's stream. `Dispose` must come before
// `str()`: until then the triangle count in the header is not final. A mesh of 12 triangles gives
// 80 + 4 + 12 * 50 = 684 bytes.
std::vector<uint8_t> Stl(const std::shared_ptr<Mesh>& mesh) {
    std::stringstream out;
    StlExporter writer(ExportOptions(StlExporter::Format(), "", 1.0f), out);
    writer.WriteMesh(ExportMesh(mesh));
    writer.Dispose();
    const std::string s = out.str();
    return {s.begin(), s.end()};
}

// A level with one of each kind of record the reader walks: devices, a mod block's dictionaries, a
// jointed dynamic Root with a bearing.
LevelSave Level() {
    LevelSave save;
    save.Version = LevelSave::kVersion;
    save.MapName = "BigWorld";
    save.PlayerPosition = {-5.397392f, 0.08f, 20.155f};
    save.PlayerRotation = {0, 0.70710677f, 0, 0.70710677f};
    save.DriverSeatGUID = "0f8fad5b-d9cb-469f-a165-70867728950e";
    // The level fuzzer fails on an accepted level with more than `LevelSave::kQuickAccessSlots`
    // entries, so this list must stay within that limit to be a useful valid seed.
    save.QuickAccess = {33, 0, 1, 2, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    RootSave ground;
    MultiblockSave gate;
    gate.GUID = "11111111-2222-4333-8444-555555555555";
    gate.ItemType = ItemType::Timer;
    gate.Timer = TimerSave{true, {true, false, true}, 3};
    gate.Connection = ConnectionSave{ItemType::Timer, "22222222-2222-4333-8444-555555555555", {"3"}, 1};
    gate.Colors = {{1, 0.5f, 0, 1}};
    // Quotes, a line break and a two-byte UTF-8 letter make the writer and the reader go through
    // string escapes.
    gate.Sign = SignSave{"Zo\xC3\xAB \"sign\"\n", {1, 1, 1, 1}, {0, 0, 0, 1}};
    // The record is copied into the list, so `gate` has to be complete by now; the same holds for
    // the records added below.
    ground.Multiblocks = {gate};
    save.GroundRoot = ground;
    RootSave dynamic;
    dynamic.GUID = "b5f6e7d8-1a2b-4c3d-8e9f-0a1b2c3d4e5f";
    dynamic.Mass = 20;
    MultiblockSave mod;
    mod.ItemType = ItemType::SimpleModBlock;
    SimpleModBlockSave modSave;
    modSave.modname = "Lamp";
    modSave.dataInt = SaveDictionary<int32_t>{{"count", 3}};
    // A tiny negative and a large value bring exponents and signs into the number text.
    modSave.dataVector3 = SaveDictionary<Vector3>{{"dir", Vector3(0, -5.421011E-20f, 1E+07f)}};
    mod.SimpleModBlock = modSave;
    dynamic.Multiblocks = {mod};
    BearingSave bearing;
    bearing.Side = 5;
    bearing.Connection = ConnectionSave{ItemType::Bearing, "33333333-2222-4333-8444-555555555555", {}, 0};
    dynamic.Bearings = {bearing};
    JointSave joint;
    // The last value is the largest finite float, so the reader meets a number at the very edge of
    // the range.
    joint.AngularXDrive = {0, 10, 3.40282347E+38f};
    joint.NewInfo = true;
    dynamic.Joint = joint;
    save.DynamicRoots = {dynamic};
    return save;
}

// Keeps every frame a real client sends, as the frame fuzzer reads them: a two-byte length, then the bytes.
class TapTransport final : public INetTransport {
public:
    // `log` is kept by reference and must outlive the transport.
    TapTransport(std::unique_ptr<INetTransport> inner, std::vector<uint8_t>& log) : inner_(std::move(inner)), log_(log) {}
    bool Connect(const std::string& address) override { return inner_->Connect(address); }
    void Send(const std::vector<uint8_t>& frame, bool reliable) override {
        // A longer frame cannot be described by the two-byte length, so it is left out of the log
        // but still sent. A frame of 300 bytes is logged with the prefix 44, 1.
        if (frame.size() < 65536) {
            log_.push_back(uint8_t(frame.size() & 0xFF));
            log_.push_back(uint8_t(frame.size() >> 8));
            log_.insert(log_.end(), frame.begin(), frame.end());
        }
        inner_->Send(frame, reliable);
    }
    void Disconnect() override { inner_->Disconnect(); }
    void Poll(std::vector<TransportEvent>& out) override {
        // `out` may already hold events from before this call; starting at the old size keeps them
        // from being logged here.
        const std::size_t from = out.size();
        inner_->Poll(out);
        if (!received_) return;
        for (std::size_t i = from; i < out.size(); ++i)
            if (out[i].kind == TransportEvent::Kind::Frame && out[i].data.size() < 65536) {
                received_->push_back(uint8_t(out[i].data.size() & 0xFF));
                received_->push_back(uint8_t(out[i].data.size() >> 8));
                received_->insert(received_->end(), out[i].data.begin(), out[i].data.end());
            }
    }
    // Also keeps, in the same form, every frame the client receives.
    void KeepReceived(std::vector<uint8_t>& received) { received_ = &received; }

private:
    std::unique_ptr<INetTransport> inner_;
    std::vector<uint8_t>& log_;
    // Null until `KeepReceived` is called; while it is null, received frames pass through
    // unrecorded.
    std::vector<uint8_t>* received_ = nullptr;
};

// A host's session: hello, lobby, a room with listed properties and a password, events, and leaving.
std::vector<uint8_t> HostFrames() {
    // Declared before `host`, and so destroyed after it: the transport inside the client holds a
    // reference to this log.
    std::vector<uint8_t> log;
    NetHub hub;
    RealtimeClient host(std::make_unique<TapTransport>(hub.CreateTransport(), log));
    host.Connect("hub", "1.0");
    // Pumping between the requests lets the hub and the client exchange frames, so that the
    // session can advance from connection to lobby to room. The four calls after the room is made
    // share the last pump.
    hub.Pump({&host});
    host.JoinLobby("L");
    hub.Pump({&host});
    RoomOptions options;
    options.CustomRoomProperties = {{"mapname", NetValue("Island")}, {"op", NetValue(std::int32_t(1))}};
    // Only `mapname` is listed for the lobby while `op` remains a plain room property, so the seed
    // holds both kinds.
    options.CustomRoomPropertiesForLobby = {"mapname"};
    options.Secret = "0123456789abcdef";
    host.CreateRoom("room", options);
    hub.Pump({&host});
    host.RaiseEvent(5, NetValue(NetArray{NetValue("x"), NetValue(Vector3(1, 2, 3))}), {}, SendMode::Reliable);
    host.SetRoomProperties({{"started", NetValue(true)}});
    host.SetOpen(false);
    host.LeaveRoom();
    hub.Pump({&host});
    return log;
}

// What a guest receives from the server: the room, players coming and going, events of both spaces,
// properties, a master switch, and leaving. Led by an even byte: the relay fuzzer's own welcome only.
std::vector<uint8_t> GuestReceives() {
    // `sent` only satisfies the tap's constructor; its contents are dropped and `received` is the
    // result.
    std::vector<uint8_t> sent, received{0};
    NetHub hub;
    RealtimeClient host(hub.CreateTransport()), third(hub.CreateTransport());
    auto tap = std::make_unique<TapTransport>(hub.CreateTransport(), sent);
    // Has to happen before `tap` is moved into the client, after which the pointer is null.
    tap->KeepReceived(received);
    RealtimeClient guest(std::move(tap));
    for (RealtimeClient* c : {&host, &guest, &third}) c->Connect("hub", "1.0");
    hub.Pump({&host, &guest, &third});
    RoomOptions options;
    options.CustomRoomProperties = {{"mapname", NetValue("Island")}};
    host.CreateRoom("room", options);
    hub.Pump({&host, &guest, &third});
    guest.JoinRoom("room");
    hub.Pump({&host, &guest, &third});
    // Joins in a round of its own after the guest, so the guest is already in the room when
    // another player arrives.
    third.JoinRoom("room");
    hub.Pump({&host, &guest, &third});
    host.RaiseEvent(5, NetValue(NetArray{NetValue("x"), NetValue(Vector3(1, 2, 3))}), {}, SendMode::Reliable);
    // Differs from the event above in its call and in its unreliable send mode, so the recording
    // covers both paths.
    host.RaiseViewEvent(1, NetValue(NetArray{NetValue(std::int32_t(1001)), NetValue(std::int32_t(7))}), {},
                        SendMode::Unreliable);
    host.SetRoomProperties({{"started", NetValue(true)}});
    host.SetOpen(false);
    third.LeaveRoom();
    hub.Pump({&host, &guest, &third});
    // The host leaves while the guest is still in the room, which is what brings the master switch
    // into the guest's stream.
    host.LeaveRoom();
    hub.Pump({&host, &guest, &third});
    guest.LeaveRoom();
    hub.Pump({&host, &guest, &third});
    return received;
}

// Puts the type letter in front of the serialized bytes: 'M' with the bytes 1, 2 gives 77, 1, 2.
// The vector is taken by value, so the insertion changes only this copy.
std::vector<uint8_t> Record(char type, std::vector<uint8_t> bytes) {
    bytes.insert(bytes.begin(), uint8_t(type));
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    Debug::SetStderrEnabled(false);  // the compressor reports its sizes

    // At 3x2 the BMP rows need padding. At 17x9 the picture is one pixel past 16x8, so the JPEG
    // encoder also has to deal with partly filled blocks at the edges.
    const Texture2D small = Gradient(3, 2), wide = Gradient(17, 9);
    Write(root / "picture" / "ours-3x2.png", small.EncodeToPNG());
    Write(root / "picture" / "ours-17x9.png", wide.EncodeToPNG());
    Write(root / "picture" / "baseline-444.jpg", Jpeg(wide, TJSAMP_444, false));
    Write(root / "picture" / "baseline-420.jpg", Jpeg(wide, TJSAMP_420, false));
    Write(root / "picture" / "progressive.jpg", Jpeg(wide, TJSAMP_422, true));
    Write(root / "picture" / "gray.jpg", Jpeg(small, TJSAMP_GRAY, false));
    Write(root / "picture" / "cmyk.jpg", Jpeg(small, TJSAMP_444, false, true));
    Write(root / "picture" / "rgb.bmp", Bmp(small));
    Write(root / "picture" / "rgba.tga", Tga(small, false));
    // Uses the 17-pixel picture because the run-length branch needs an odd width, and a wider row
    // gives more packets.
    Write(root / "picture" / "rgba-rle.tga", Tga(wide, true));

    // The values cover an integer, fractions of both signs, a number above the signed 32-bit
    // maximum of 2147483647, and text with quotes, a backslash and multi-byte letters.
    Write(root / "prefs" / "all-kinds.json", detail::PrefsText({{"languageset", 1},
                                                                 {"masterVol", 0.75},
                                                                 {"SFXVol", -12.5},
                                                                 {"big", 4000000000u},
                                                                 {"nick", "Bj\xC3\xB6rn \"quoted\" \\ \xE2\x82\xAC"}}));
    // `object()` is needed because a default-constructed json value is null, not an empty object.
    Write(root / "prefs" / "empty.json", detail::PrefsText(nlohmann::json::object()));

    const std::string level = "{\"Version\": 3, \"items\": [{\"type\": 12, \"pos\": [1.5, 0, -2]}]}";
    Write(root / "gzip" / "empty.gz", StringCompressor::CompressMember(""));
    Write(root / "gzip" / "level.gz", StringCompressor::CompressMember(level));
    std::string repeated;
    // 200 copies of the 60-byte text make 12,000 bytes that compress into long back-references,
    // still far below the 1 MiB cap of the gzip fuzzer.
    for (int i = 0; i < 200; ++i) repeated += level;
    Write(root / "gzip" / "repeated-padded.gz", StringCompressor::Compress(repeated));

    // Mod files: the first two bytes of a texture seed pick its ending (tga, dds, png) and the normal map.
    const auto prefixed = [](uint8_t ending, uint8_t normal, std::vector<uint8_t> bytes) {
        bytes.insert(bytes.begin(), {ending, normal});
        return bytes;
    };
    Write(root / "mod_texture" / "rgba.tga", prefixed(0, 0, Tga(small, false)));
    // 128 bytes are the four-byte magic and a 124-byte header. The fields set below give height 8
    // at offset 12, width 4 at offset 16 and the format code at offset 84; the rest stays zero.
    std::vector<uint8_t> dds(128, 0);
    dds[0] = 'D', dds[1] = 'D', dds[2] = 'S', dds[3] = ' ', dds[4] = 124, dds[12] = 8, dds[16] = 4;
    dds[84] = 'D', dds[85] = 'X', dds[86] = 'T', dds[87] = '1';
    // A 4x8 picture takes two DXT1 blocks of 4x4 pixels at eight bytes each, so the file is 144
    // bytes long.
    for (int block = 0; block < 2; ++block)
        for (uint8_t b : {0xff, 0xff, 0x00, 0x00, 0x1b, 0x1b, 0xe4, 0xe4}) dds.push_back(b);
    Write(root / "mod_texture" / "dxt1-4x8.dds", prefixed(1, 1, dds));
    Write(root / "mod_texture" / "ours.png", prefixed(2, 0, wide.EncodeToPNG()));
    // The two blocks carry different sets of keys, and so do the two connections, so the seed
    // shows the reader both present and absent fields.
    Write(root / "mod_info" / "info.json",
          std::string(R"({"name": "Seed", "version": "1.0", "author": "ann", "simpleblocks": [)"
                      R"({"uuid": "a", "name": "Box", "mesh": "cube.obj", "scale": 2, "script": "main.lua",)"
                      R"( "connections": [{"type": "signalReceiver", "connectionsLimit": 4, "color": "#ff0000"},)"
                      R"( {"type": "signalSender", "relativePosition": {"x": 0.5, "y": 0, "z": 0}}]},)"
                      R"( {"uuid": "w", "name": "Wheel", "collider": "wheel", "icon": "i.png"}]})"));
    // The faces use three index forms: position/texture/normal, position//normal and position
    // alone. Three are quads and the last is a triangle, and the material changes between them.
    Write(root / "obj" / "cube.obj",
          std::string("mtllib cube.mtl\no cube\nv -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\n"
                      "v 1 1 1\nv -1 1 1\nvt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 -1\nvn 0 0 1\nusemtl red\n"
                      "f 1/1/1 2/2/1 3/3/1 4/1/1\nf 5//2 8//2 7//2 6//2\ng side\nusemtl blue\nf 1 5 6 2\nf 2 6 7\n"));

    Write(root / "stl" / "cube.stl", Stl(Primitives::Cube({2, 3, 4})));
    Write(root / "stl" / "wedge.stl", Stl(Primitives::Wedge()));

    const LevelSave sample = Level();
    // Written once and reused, so the slot seeds below wrap the same text as the plain level seed.
    const std::string levelText = SaveJson::Write(sample);
    Write(root / "level" / "ours.json", levelText);
    Write(root / "level" / "empty.json", SaveJson::Write(LevelSave{}));
    BlueprintSave blueprint;
    // Gives the blueprint the mod block, the bearing and the joint of the sample level.
    blueprint.DynamicRoots = sample.DynamicRoots;
    blueprint.Author = "ann";
    blueprint.Description = "a lamp on a bearing";
    Write(root / "blueprint" / "ours.json", SaveJson::Write(blueprint));
    // The slot seeds come in the two forms the compressor makes, a bare gzip member and the padded
    // buffer.
    Write(root / "slot" / "ours_5_bms.txt", StringCompressor::CompressMember(levelText));
    Write(root / "slot" / "padded_5_bms.txt", StringCompressor::Compress(levelText));
    // The file name ends in the numeric value of the name's first byte, so `garage` is stored as
    // `name-103`. A further name starting with the same byte would overwrite an earlier seed.
    for (const char* name : {"garage", "a_b", "Zo\xC3\xAB", "05-12-2026--18-30", ".hidden"})
        Write(root / "slot_name" / (std::string("name-") + std::to_string(name[0])), std::string(name));
    Write(root / "slot_name" / "longest", std::string(221, 'n'));

    Write(root / "net_frame" / "host-session", HostFrames());
    Write(root / "relay_client" / "guest-session", GuestReceives());
    Write(root / "net_content" / "int.bin", NetCodec::Encode(NetValue(std::int32_t(-7))));
    Write(root / "net_content" / "text.bin", NetCodec::Encode(NetValue("Bj\xC3\xB6rn")));
    // Nests an empty string array and a map inside an array, so the decoder has to recurse and to
    // handle a zero count.
    Write(root / "net_content" / "mixed.bin",
          NetCodec::Encode(NetValue(NetArray{NetValue(true), NetValue(2.5f), NetValue(Vector3(1, 2, 3)),
                                             NetValue(NetStringArray{}), NetValue(NetMap{{"k", NetValue(1.0)}})})));

    MultiblockData item;
    item.Guid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    item.ItemType = ItemType::Engine;
    item.ConnectionGuids = {"11111111-2222-3333-4444-555555555555"};
    item.modname = "Lamp";
    item.Colors = {{1, 0.5f, 0, 1}};
    BearingData bearingData;
    bearingData.Side = BlockSide::Forward;
    bearingData.Guid = "aaaaaaaa-2222-3333-4444-555555555555";
    item.Bearings = {bearingData};
    item.Extra = "{\"Power\":100}";
    item.Decorations = {DecorationData{}};
    // `item` must be complete here, since later changes would not reach the bytes.
    Write(root / "records" / "item.M", Record('M', MultiblockData::Serialize(item)));
    JointData jointData;
    jointData.ConnectedRigidbodyRootGuid = "b5f6e7d8-1a2b-4c3d-8e9f-0a1b2c3d4e5f";
    jointData.Type = 0;
    // Points at the record above, so the two seeds agree on an identifier.
    jointData.MultiblockGuid = item.Guid;
    jointData.BlockIndex = 0;
    jointData.Side = BlockSide::Up;
    Write(root / "records" / "joint.J", Record('J', JointData::Serialize(jointData)));
    ConnectionsData links;
    // `a` has two targets, `b` has an empty list, and `c` occurs only as a target without an entry
    // of its own.
    links.Data = {{"a", {"b", "c"}}, {"b", {}}};
    Write(root / "records" / "links.C", Record('C', ConnectionsData::Serialize(links)));

    // `Floor` has no rotation while `Ramp` has one, so the seed shows the reader a ground entry of
    // each form.
    Write(root / "map_scene" / "scene.json", std::string(R"({"Name": "Canyon", "GroundPosition": {"x": 0, "y": -2, "z": 0},
 "Ground": [{"Name": "Floor", "Center": {"x": 0, "y": -0.5, "z": 0}, "Size": {"x": 200, "y": 1, "z": 200}},
            {"Name": "Ramp", "Center": {"x": 10, "y": 1, "z": 5}, "Size": {"x": 4, "y": 1, "z": 12},
             "Rotation": {"x": -0.1, "y": 0, "z": 0, "w": 0.995}}],
 "SpawnPosition": {"x": 0, "y": 1, "z": -5}, "SpawnRotation": {"x": 0, "y": 0.7071, "z": 0, "w": 0.7071},
 "SunEuler": {"x": 50, "y": -30, "z": 0}, "SunColor": {"r": 1, "g": 0.9, "b": 0.8, "a": 1}, "SunIntensity": 1.2,
 "SkyColor": {"r": 0.5, "g": 0.7, "b": 0.95, "a": 1}, "GroundColor": {"r": 0.36, "g": 0.52, "b": 0.3, "a": 1}})"));
    // The other extreme: a valid object in which every key is absent.
    Write(root / "map_scene" / "empty.json", std::string("{}"));

    // The shipped translation table's own files.
    for (const TextResources::File& file : TextResources::InFolder("MyLocalization"))
        Write(root / "localization_csv" / std::string(file.name), std::string(file.text));
    return 0;
}
