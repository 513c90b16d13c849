// The audio model: plays, one-shots, stopping, clip lengths from files, and the play counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/io/AssetFiles.h"
#include "engine/io/EngineIo.h"
#include "platform/Audio.h"
#include "platform/Objects.h"
#include "support/TestSupport.h"

namespace rw {
namespace {

using test::TestWorld;
namespace fs = std::filesystem;

// A mono 16-bit WAVE file of the given length.
void WriteWav(const fs::path& file, double seconds) {
  // One channel of two-byte samples makes the byte rate twice the sample rate. One second is 16000
  // bytes of data and 0.25 seconds is 4000.
  const std::uint32_t rate = 8000, byteRate = rate * 2;
  const auto data = static_cast<std::uint32_t>(seconds * byteRate);
  std::ofstream out(file, std::ios::binary);
  // Both helpers copy the number as it lies in memory. WAVE stores numbers little-endian, so the
  // header comes out right on a little-endian host.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  // The RIFF size counts what follows it: 4 bytes for WAVE, 8 + 16 for the format chunk and 8 for
  // the data header make 36, plus the samples.
  u32(36 + data);
  out << "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(byteRate);
  u16(2);
  u16(16);
  out << "data";
  u32(data);
  out << std::string(data, '\0');
}

class AudioTest : public ::testing::Test {
 protected:
  // The sound files must exist and the asset folder must be set before the clips are looked up.
  // playOnStart is turned off so that each test decides when the source plays.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("rotwatch_audio_" + std::to_string(::getpid()));
    fs::create_directories(dir / "sounds");
    WriteWav(dir / "sounds" / "music_test.wav", 1.0);
    WriteWav(dir / "sounds" / "click_test.wav", 0.25);
    // The asset folder is static state shared by the whole process, so TearDown puts the old one
    // back for later tests.
    previousDir = AssetFiles::Dir();
    AssetFiles::SetDir(dir.string());
    music = AssetLibrary::Find<AudioClip>("music_test");
    click = AssetLibrary::Find<AudioClip>("click_test");
    source = &CreateObject("Speaker").AddComponent<AudioSource>();
    source->playOnStart = false;
    source->clip = music;
  }
  void TearDown() override {
    AssetFiles::SetDir(previousDir);
    fs::remove_all(dir);
  }
  fs::path dir;
  std::string previousDir;
  // The world must be declared before io, whose initialiser installs the audio into it.
  TestWorld w;
  EngineIo& io = w.world.Install<EngineIo>();
  AudioClip* music = nullptr;
  AudioClip* click = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioTest, ClipsTakeTheirLengthFromTheirFilesAndUnknownNamesAreSilent) {
  ASSERT_NE(music, nullptr);
  EXPECT_FLOAT_EQ(music->length, 1.0f);
  EXPECT_FLOAT_EQ(click->length, 0.25f);
  // An unknown name gives a clip with no file and length 0 rather than null.
  AudioClip* missing = AssetLibrary::Find<AudioClip>("not_recorded_yet");
  ASSERT_NE(missing, nullptr);
  EXPECT_TRUE(missing->file.empty());
  EXPECT_EQ(missing->length, 0);
}

TEST_F(AudioTest, AOneShotDoesNotStopThePlayingClip) {
  source->Play();
  // A frame lasts 1/60 second, so 6 frames put the clip at 0.1.
  w.Frames(6);
  const std::uint64_t mainVoice = source->MainVoice()->id;
  source->PlayOneShot(click);
  source->PlayOneShot(click, 0.5f);
  EXPECT_EQ(source->MainVoice()->id, mainVoice);
  EXPECT_NEAR(source->Time(), 0.1f, 1e-4);
  // One main voice and two one-shots. The next 16 frames last about 0.27 seconds, past the
  // one-shots' 0.25, while the main clip is only near 0.37 of its 1 second.
  EXPECT_EQ(io.Audio().Voices().size(), 3u);
  // The one-shots end after their own length; the clip plays on.
  w.Frames(16);
  EXPECT_TRUE(source->OneShots().empty());
  ASSERT_NE(source->MainVoice(), nullptr);
  EXPECT_EQ(source->MainVoice()->id, mainVoice);
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioTest, PlayStartsOverAndStopEndsEverything) {
  source->Play();
  w.Frames(30);
  std::uint64_t first = source->MainVoice()->id;
  source->Play();
  // Playing again makes a new voice with a new id instead of rewinding the old one.
  EXPECT_NE(source->MainVoice()->id, first);
  EXPECT_EQ(source->Time(), 0);
  source->PlayOneShot(click);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(io.Audio().Voices().empty());
  // A clip that is not looped ends by itself; a looped one goes round.
  source->Play();
  // 60 frames are exactly the clip's length, so one more takes it past the end.
  w.Frames(61);
  EXPECT_FALSE(source->IsPlaying());
  source->loop = true;
  source->Play();
  // 90 frames are 1.5 seconds, which a looped one-second clip shows as 0.5.
  w.Frames(90);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->Time(), 0.5f, 1e-3);
}

TEST_F(AudioTest, PlaysCountEveryStartUntilTheNextSceneLoads) {
  source->Play();
  source->PlayOneShot(music);
  AudioSource::PlayClipAtPoint(music, {1, 2, 3});
  EXPECT_EQ(music->Plays(), 3);
  EXPECT_EQ(click->Plays(), 0);
  // Playing on start counts too.
  GameObject& go = CreateObject("Autoplay");
  // The object is hidden while it is set up, so the clip is in place when activation starts it. No
  // frame is run before the count is read.
  go.SetActive(false);
  auto& s = go.AddComponent<AudioSource>();
  s.clip = music;
  go.SetActive(true);
  EXPECT_EQ(music->Plays(), 4);
  EXPECT_TRUE(s.IsPlaying());
  // Hiding the object stops its sound.
  go.SetActive(false);
  EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioTest, ADisabledSourcePlaysNothing) {
  source->SetEnabled(false);
  source->Play();
  source->PlayOneShot(click);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(music->Plays(), 0);
  auto d = w.Diagnostics();
  // Each refused call reports once, one for Play and one for PlayOneShot.
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0], "AudioSource on 'Speaker': cannot play while disabled or inactive");
}

}  // namespace
}  // namespace rw
