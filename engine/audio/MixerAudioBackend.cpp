/*
 * Plays clips through SDL2_mixer and maps voice ids to its channels. Play fetches or builds the
 * converted chunk, lets the mixer pick a channel and writes a new id into owners_ at that index;
 * the other voice calls search owners_ for the id and do nothing when it is gone. The mixer ends
 * sounds by itself, so Update polls the channels and frees the entries of those that went quiet.
 */
#include "engine/audio/MixerAudioBackend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSettings.hpp"

namespace engine {
namespace {
// Compared before the channel count is doubled: 32 channels grow to 64, 128 and 256, then no
// further.
constexpr int MAX_CHANNELS = 256;
}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    const AudioConfiguration& config = AudioSettings::GetConfiguration();
    if (Mix_OpenAudio(config.sampleRate, AUDIO_S16SYS, AudioSettings::ChannelCount(config.speakerMode), config.dspBufferSize) !=
        0) {
        error = Mix_GetError();
        // Pairs with the init above, since no backend object exists yet whose destructor would do
        // it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // The device may settle on another rate or channel count than asked for, and the conversion in
    // ChunkFor must match what was really opened.
    if (Mix_QuerySpec(&freq, &format, &channels) && freq > 0) {
        b->rate_ = freq;
        b->channels_ = channels;
    }
    b->owners_.assign(static_cast<size_t>(Mix_AllocateChannels(std::max(1, config.numRealVoices))), 0);
    return b;
}

MixerAudioBackend::~MixerAudioBackend() {
    // Channels halt first because they read the chunks' memory; the sample buffers themselves go
    // last, with the members, after the device is closed.
    Mix_HaltChannel(-1);
    for (auto& [serial, c] : chunks_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClip& clip) {
    auto it = chunks_.find(clip.Serial());
    if (it != chunks_.end()) return it->second.chunk;
    const auto& in = clip.Samples();
    if (in.empty() || clip.SampleRate() <= 0) return nullptr;
    // Linear resampling to the device rate, mono copied to every output channel.
    const double step = static_cast<double>(clip.SampleRate()) / rate_;
    // A 22050 Hz clip on a 44100 Hz device has a step of 0.5, so 100 samples give 200 frames.
    // Frame 3 sits at 1.5, halfway between samples 1 and 2; frame 199 sits at 99.5, where the
    // second index is held at 99.
    const size_t frames = static_cast<size_t>(std::floor(static_cast<double>(in.size()) / step));
    Converted c;
    const size_t outChannels = static_cast<size_t>(channels_);
    c.pcm.resize(frames * outChannels);
    for (size_t f = 0; f < frames; ++f) {
        const double pos = static_cast<double>(f) * step;
        const size_t i = static_cast<size_t>(pos);
        const double t = pos - static_cast<double>(i);
        const double a = in[std::min(i, in.size() - 1)];
        const double b = in[std::min(i + 1, in.size() - 1)];
        const auto s = static_cast<int16_t>(std::lround(a + (b - a) * t));
        for (size_t ch = 0; ch < outChannels; ++ch) c.pcm[f * outChannels + ch] = s;
    }
    // The chunk only points at the samples and does not copy them, so pcm has to live as long as
    // the chunk does.
    c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()), static_cast<Uint32>(c.pcm.size() * sizeof(int16_t)));
    if (!c.chunk) return nullptr;
    Mix_Chunk* chunk = c.chunk;
    chunks_.emplace(clip.Serial(), std::move(c));  // the vector's buffer does not move
    return chunk;
}

int MixerAudioBackend::ChannelOf(uint32_t voice) const {
    // 0 marks a free channel in owners_, so searching for it would find one.
    if (voice == 0) return -1;
    for (size_t ch = 0; ch < owners_.size(); ++ch)
        if (owners_[ch] == voice) return static_cast<int>(ch);
    return -1;
}

uint32_t MixerAudioBackend::Play(const AudioClip& clip, float volume, bool loop, Vector3) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // No free channel: double them and try once more. owners_ takes the size the mixer reports, so
    // that it keeps one entry per channel.
    if (ch < 0 && owners_.size() < MAX_CHANNELS) {
        owners_.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(owners_.size()) * 2)), 0);
        ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (ch < 0 || static_cast<size_t>(ch) >= owners_.size()) return 0;
    // A channel keeps the volume of its last sound, so each play sets it anew. The mixer counts to
    // 128: 0.5 becomes 64.
    Mix_Volume(ch, static_cast<int>(std::lround(Mathf::Clamp01(volume) * MIX_MAX_VOLUME)));
    const uint32_t id = next_++;
    // The channel may still carry the id of a sound that ended since the last Update; overwriting
    // it makes that old voice dead.
    owners_[static_cast<size_t>(ch)] = id;
    return id;
}

void MixerAudioBackend::Stop(uint32_t voice) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    owners_[static_cast<size_t>(ch)] = 0;
}

void MixerAudioBackend::Pause(uint32_t voice) {
    const int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Pause(ch);
}

void MixerAudioBackend::Resume(uint32_t voice) {
    const int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Resume(ch);
}

void MixerAudioBackend::SetVolume(uint32_t voice, float volume) {
    const int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::lround(Mathf::Clamp01(volume) * MIX_MAX_VOLUME)));
}

void MixerAudioBackend::SetLoop(uint32_t, bool) {}

bool MixerAudioBackend::IsAlive(uint32_t voice) const {
    const int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;  // a paused channel counts as playing
}

void MixerAudioBackend::Update(float) {
    for (size_t ch = 0; ch < owners_.size(); ++ch)
        if (owners_[ch] != 0 && Mix_Playing(static_cast<int>(ch)) == 0) owners_[ch] = 0;
}

size_t MixerAudioBackend::ReleaseIdleClipData() {
    size_t freed = 0;
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        bool playing = false;
        // The mixer still names a channel's last chunk after it has ended, so the channel must be
        // playing as well. Paused channels count as playing and keep their chunk.
        for (size_t ch = 0; ch < owners_.size() && !playing; ++ch)
            playing = Mix_Playing(static_cast<int>(ch)) != 0 && Mix_GetChunk(static_cast<int>(ch)) == it->second.chunk;
        if (playing) {
            ++it;
            continue;
        }
        Mix_FreeChunk(it->second.chunk);
        it = chunks_.erase(it);
        ++freed;
    }
    return freed;
}

void MixerAudioBackend::StopAll() {
    Mix_HaltChannel(-1);
    std::fill(owners_.begin(), owners_.end(), 0);
}

}  // namespace engine
