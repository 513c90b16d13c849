// Writes the game's own sound clips as WAV files (mono, 16-bit, 22050 Hz), made from code:
//   make_sounds OUTPUT_FOLDER [NAME ...]
// With no names it writes every clip. The noise is seeded, so the files come out the same on
// every run and the committed clips can be checked against a fresh run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

// A small fixed generator: the same noise everywhere, unlike std::rand.
struct Noise {
  std::uint32_t state;
  explicit Noise(std::uint32_t seed) : state(seed) {}
  double Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
  }
};

Samples Silence(double seconds) { return Samples(static_cast<std::size_t>(seconds * kRate), 0.0); }

double Time(std::size_t i) { return static_cast<double>(i) / kRate; }

// Rises over attack seconds, then falls exponentially with the given time constant.
double Envelope(double t, double attack, double decay) {
  double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
  return rise * std::exp(-std::max(0.0, t - attack) / decay);
}

// One-pole low-pass; cutoff in Hz.
void LowPass(Samples& s, double cutoff) {
  double a = 1 - std::exp(-2 * kPi * cutoff / kRate), y = 0;
  for (double& x : s) x = y += a * (x - y);
}

void HighPass(Samples& s, double cutoff) {
  double a = std::exp(-2 * kPi * cutoff / kRate), prevX = 0, y = 0;
  for (double& x : s) {
    y = a * (y + x - prevX);
    prevX = x;
    x = y;
  }
}

void Mix(Samples& into, const Samples& add, double at, double gain = 1) {
  auto start = static_cast<std::size_t>(at * kRate);
  if (into.size() < start + add.size()) into.resize(start + add.size(), 0.0);
  for (std::size_t i = 0; i < add.size(); ++i) into[start + i] += add[i] * gain;
}

// A tone whose frequency glides from f0 to f1, with a soft square-ish timbre when bright.
Samples Tone(double seconds, double f0, double f1, double attack, double decay, double bright = 0) {
  Samples s = Silence(seconds);
  double phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    double t = Time(i), f = f0 + (f1 - f0) * (t / seconds);
    phase += 2 * kPi * f / kRate;
    double v = std::sin(phase) + bright * (std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5);
    s[i] = v * Envelope(t, attack, decay);
  }
  return s;
}

Samples Burst(double seconds, double attack, double decay, std::uint32_t seed) {
  Noise n(seed);
  Samples s = Silence(seconds);
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = n.Next() * Envelope(Time(i), attack, decay);
  return s;
}

// Fades the last few milliseconds so no clip ends in a click.
void Finish(Samples& s, double peak) {
  double m = 0;
  for (double x : s) m = std::max(m, std::abs(x));
  if (m > 0)
    for (double& x : s) x *= peak / m;
  std::size_t fade = std::min<std::size_t>(s.size(), kRate / 200);
  for (std::size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / fade;
}

Samples Click() {
  Samples s = Tone(0.06, 1800, 1400, 0.0005, 0.012);
  Mix(s, Burst(0.01, 0.0002, 0.002, 7), 0, 0.3);
  Finish(s, 0.6);
  return s;
}

Samples Beep() {
  Samples s = Tone(0.18, 440, 440, 0.005, 0.5, 0.6);
  for (std::size_t i = 0; i < s.size(); ++i) s[i] *= Time(i) < 0.16 ? 1.0 : 0.0;
  Finish(s, 0.5);
  return s;
}

Samples Shot() {
  Samples crack = Burst(0.5, 0.0005, 0.06, 11);
  LowPass(crack, 3500);
  Samples tail = Burst(0.5, 0.002, 0.15, 12);
  LowPass(tail, 600);
  Samples s = crack;
  Mix(s, tail, 0, 0.8);
  Mix(s, Tone(0.3, 120, 45, 0.001, 0.06), 0, 1.2);
  Finish(s, 0.9);
  return s;
}

// A gunshot: a filtered crack over a body of low noise and a falling thump. Each weapon has its
// own brightness, weight and length, so a player can tell the four apart by ear.
Samples Gunshot(double crackCutoff, double crackDecay, double bodyCutoff, double bodyDecay, double bodyGain,
                double thumpFrom, double thumpGain, double length, std::uint32_t seed) {
  Samples crack = Burst(length, 0.0004, crackDecay, seed);
  LowPass(crack, crackCutoff);
  Samples body = Burst(length, 0.002, bodyDecay, seed + 1);
  LowPass(body, bodyCutoff);
  Samples s = crack;
  Mix(s, body, 0, bodyGain);
  Mix(s, Tone(std::min(length, 0.4), thumpFrom, thumpFrom * 0.35, 0.001, 0.07), 0, thumpGain);
  Finish(s, 0.9);
  return s;
}

Samples ShotM4() { return Gunshot(5200, 0.035, 900, 0.09, 0.6, 150, 0.8, 0.35, 81); }
Samples ShotAk47() { return Gunshot(3000, 0.05, 520, 0.14, 0.9, 105, 1.3, 0.45, 83); }
Samples ShotShotgun() {
  Samples s = Gunshot(2400, 0.08, 380, 0.25, 1.3, 80, 1.8, 0.7, 85);
  Samples pellets = Burst(0.7, 0.001, 0.02, 86);
  HighPass(pellets, 2500);
  Mix(s, pellets, 0.004, 0.25);
  Finish(s, 0.95);
  return s;
}
Samples ShotSniper() {
  // A hard crack and a long rolling echo.
  Samples s = Gunshot(7000, 0.03, 450, 0.35, 1.1, 95, 1.6, 1.3, 87);
  Samples echo = Burst(1.3, 0.05, 0.3, 88);
  LowPass(echo, 300);
  Mix(s, echo, 0.18, 0.5);
  Finish(s, 0.95);
  return s;
}

// A metallic clack: a short high-passed burst with a ringing tone.
Samples Clack(double ring, double decay, std::uint32_t seed) {
  Samples c = Burst(0.08, 0.0002, decay, seed);
  HighPass(c, 1200);
  Mix(c, Tone(0.06, ring, ring * 0.85, 0.0002, decay), 0, 0.5);
  return c;
}

Samples ReloadBolt() {
  // Bolt up and back, a round in, bolt forward and down.
  Samples s = Silence(0.9);
  const std::pair<double, double> parts[] = {{0.0, 1500}, {0.12, 1100}, {0.45, 2600}, {0.7, 1300}, {0.8, 1700}};
  std::uint32_t seed = 91;
  for (auto [at, ring] : parts) Mix(s, Clack(ring, 0.012, seed++), at);
  Finish(s, 0.7);
  return s;
}

Samples ReloadShotgun() {
  // Shells pushed in one by one, then the pump back and forward.
  Samples s = Silence(1.1);
  std::uint32_t seed = 101;
  for (double at : {0.0, 0.2, 0.4}) {
    Samples shell = Clack(900, 0.01, seed++);
    LowPass(shell, 3000);
    Mix(s, shell, at, 0.8);
  }
  Samples pump = Burst(0.12, 0.004, 0.04, seed++);
  LowPass(pump, 1800);
  Mix(s, pump, 0.7);
  Mix(s, Clack(1200, 0.015, seed++), 0.82);
  Mix(s, Clack(1600, 0.015, seed++), 0.95);
  Finish(s, 0.75);
  return s;
}

// A footstep on hard ground: a soft low thud with a grain of grit; the four differ a little
// so a walk does not repeat one sample.
Samples Footstep(double thud, double grit, std::uint32_t seed) {
  Samples s = Burst(0.16, 0.003, 0.025, seed);
  LowPass(s, 420);
  Samples scuff = Burst(0.16, 0.006, 0.03, seed + 1);
  HighPass(scuff, 1800);
  LowPass(scuff, 5000);
  Mix(s, scuff, 0.01, grit);
  Mix(s, Tone(0.1, thud, thud * 0.6, 0.002, 0.02), 0, 0.6);
  Finish(s, 0.45);
  return s;
}

Samples Step1() { return Footstep(90, 0.18, 111); }
Samples Step2() { return Footstep(80, 0.22, 113); }
Samples Step3() { return Footstep(100, 0.15, 115); }
Samples Step4() { return Footstep(85, 0.25, 117); }

Samples Reload() {
  Samples s = Silence(0.5);
  for (double at : {0.0, 0.22, 0.3}) {
    Samples c = Burst(0.05, 0.0002, 0.008, static_cast<std::uint32_t>(at * 1000) + 21);
    HighPass(c, 1500);
    Mix(s, c, at);
    Mix(s, Tone(0.04, 2400, 2000, 0.0002, 0.006), at, 0.4);
  }
  Finish(s, 0.7);
  return s;
}

Samples Empty() {
  Samples c = Burst(0.05, 0.0002, 0.004, 31);
  HighPass(c, 2500);
  Mix(c, Tone(0.04, 3000, 2800, 0.0002, 0.004), 0, 0.5);
  Finish(c, 0.5);
  return c;
}

Samples Hit() {
  Samples s = Burst(0.2, 0.001, 0.03, 41);
  LowPass(s, 900);
  Mix(s, Tone(0.2, 180, 70, 0.001, 0.04), 0, 1.0);
  Finish(s, 0.8);
  return s;
}

// A groan: a buzzy low voice with a slow wobble, shaped by two resonances.
Samples Groan(double seconds, double pitch, double fall, std::uint32_t seed) {
  Samples s = Silence(seconds);
  Noise n(seed);
  double phase = 0, rough = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    double t = Time(i);
    double f = pitch * (1 - fall * t / seconds) * (1 + 0.04 * std::sin(2 * kPi * 5.5 * t)) + 3 * rough;
    rough += 0.02 * (n.Next() - rough);
    phase += 2 * kPi * f / kRate;
    double saw = 2 * (phase / (2 * kPi) - std::floor(phase / (2 * kPi) + 0.5));
    double env = std::min(1.0, t / 0.15) * std::min(1.0, (seconds - t) / 0.3);
    s[i] = saw * env * (0.8 + 0.2 * std::sin(2 * kPi * 1.3 * t));
  }
  Samples low = s, mid = s;
  LowPass(low, 500);
  LowPass(mid, 1400);
  HighPass(mid, 700);
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = low[i] + 0.6 * mid[i];
  return s;
}

Samples Zombie() {
  Samples s = Groan(1.3, 95, 0.25, 51);
  Finish(s, 0.8);
  return s;
}

Samples ZombieDeath() {
  Samples s = Groan(0.9, 130, 0.6, 61);
  Samples thud = Burst(0.3, 0.001, 0.05, 62);
  LowPass(thud, 300);
  Mix(s, thud, 0.75, 2.0);
  Finish(s, 0.8);
  return s;
}

Samples PlayerDeath() {
  // A falling cry cut short by the body hitting the ground.
  Samples s = Groan(0.8, 210, 0.55, 121);
  Samples thud = Burst(0.4, 0.001, 0.07, 122);
  LowPass(thud, 250);
  Mix(s, thud, 0.7, 2.5);
  Finish(s, 0.85);
  return s;
}

Samples Explosion() {
  Samples s = Burst(1.6, 0.003, 0.35, 71);
  LowPass(s, 700);
  Samples rumble = Burst(1.6, 0.01, 0.5, 72);
  LowPass(rumble, 120);
  Mix(s, rumble, 0, 3.0);
  Mix(s, Tone(0.6, 70, 30, 0.002, 0.2), 0, 1.5);
  Finish(s, 0.95);
  return s;
}

// Notes as (start seconds, frequency); each a bright, fading tone.
Samples Tune(const std::vector<std::pair<double, double>>& notes, double length, double decay) {
  Samples s = Silence(length);
  for (auto [at, f] : notes) Mix(s, Tone(std::max(0.05, length - at), f, f, 0.004, decay, 0.35), at);
  return s;
}

Samples Success() {
  Samples s = Tune({{0.0, 523.25}, {0.11, 659.25}, {0.22, 783.99}, {0.33, 1046.5}}, 1.0, 0.25);
  Finish(s, 0.7);
  return s;
}

Samples Failure() {
  Samples s = Tune({{0.0, 392.0}, {0.22, 311.13}, {0.44, 261.63}, {0.66, 196.0}}, 1.4, 0.3);
  Finish(s, 0.7);
  return s;
}

Samples Invulnerable() {
  Samples s = Tone(0.5, 300, 1200, 0.01, 0.3, 0.3);
  Mix(s, Tone(0.5, 450, 1800, 0.01, 0.3), 0, 0.4);
  Finish(s, 0.6);
  return s;
}

Samples GiveAll() {
  Samples s = Tune({{0.0, 659.25}, {0.07, 783.99}, {0.14, 987.77}, {0.21, 1318.5}}, 0.6, 0.12);
  Finish(s, 0.6);
  return s;
}

Samples Pickup() {
  Samples s = Tune({{0.0, 880.0}, {0.06, 1318.5}}, 0.3, 0.08);
  Finish(s, 0.6);
  return s;
}

const std::map<std::string, std::function<Samples()>>& Clips() {
  static const std::map<std::string, std::function<Samples()>> clips = {
      {"click", Click},       {"beep", Beep},     {"shot", Shot},         {"reload", Reload},
      {"empty", Empty},       {"hit", Hit},       {"zombie", Zombie},     {"zombie_death", ZombieDeath},
      {"explosion", Explosion}, {"success", Success}, {"failure", Failure}, {"invulnerable", Invulnerable},
      {"giveall", GiveAll},   {"pickup", Pickup},
      {"shot_m4", ShotM4},    {"shot_ak47", ShotAk47}, {"shot_shotgun", ShotShotgun}, {"shot_sniper", ShotSniper},
      {"reload_bolt", ReloadBolt}, {"reload_shotgun", ReloadShotgun},
      {"step1", Step1},       {"step2", Step2},   {"step3", Step3},       {"step4", Step4},
      {"player_death", PlayerDeath},
  };
  return clips;
}

void Put16(std::ofstream& out, std::uint16_t v) {
  char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  out.write(b, 2);
}
void Put32(std::ofstream& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xffff));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

bool WriteWav(const std::filesystem::path& path, const Samples& s) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  auto bytes = static_cast<std::uint32_t>(s.size() * 2);
  out.write("RIFF", 4);
  Put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, kRate);
  Put32(out, kRate * 2);
  Put16(out, 2);
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, bytes);
  for (double x : s) Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0, 1.0) * 32767))));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_sounds OUTPUT_FOLDER [NAME ...]\nclips:");
    for (const auto& [name, make] : Clips()) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::vector<std::string> names;
  for (int i = 2; i < argc; ++i) names.emplace_back(argv[i]);
  if (names.empty())
    for (const auto& [name, make] : Clips()) names.push_back(name);
  int status = 0;
  for (const std::string& name : names) {
    auto it = Clips().find(name);
    if (it == Clips().end()) {
      std::fprintf(stderr, "make_sounds: no clip named %s\n", name.c_str());
      status = 2;
      continue;
    }
    std::filesystem::path file = dir / (name + ".wav");
    if (!WriteWav(file, it->second())) {
      std::fprintf(stderr, "make_sounds: cannot write %s\n", file.string().c_str());
      status = 1;
      continue;
    }
    std::printf("%s\n", file.string().c_str());
  }
  return status;
}
