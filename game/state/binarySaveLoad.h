// The save-file utility: turns a serialisable record into file bytes in the data folder and back,
// through a fixed chain of stages. Saving: serialise (NRBF), prepend a 4-byte big-endian checksum
// of the payload, deflate (when IsZipArchive), scramble (when IsSimpleEncryption), write. Loading
// runs the chain backwards and refuses a file whose checksum does not match.
//
// The file is replaced atomically, so a crash or power loss while saving leaves the previous file;
// the bytes stored are exactly those of the chain above. A file that is there but cannot be used
// (unreadable, too large, a wrong checksum, no record inside) is never overwritten: loading moves
// it aside as "<name>.damaged" and says so; when even that fails, saving it is refused.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// A record the utility can store: it writes itself as an NRBF stream and reads itself back.
template <class T>
concept SaveRecord = requires(const T& record, std::vector<uint8_t>& out,
                              std::span<const uint8_t> in, std::string* error) {
    { record.toNrbf(out, error) } -> std::same_as<bool>;
    { T::fromNrbf(in, error) } -> std::same_as<std::optional<T>>;
};

class binarySaveLoad {
public:
    binarySaveLoad() = delete;

    enum eResult : int32_t { Success = 0, Error = 1, FileNotFound = 2, IllegalCheckSum = 3 };

    /// An in-place operation on the whole file array, checksum bytes included.
    using Hook = std::function<void(std::span<uint8_t>)>;

    /// Compression stage on.
    static inline bool IsZipArchive = false;
    /// Scramble stage on.
    static inline bool IsSimpleEncryption = false;
    /// Scramble used when set (otherwise sampleEncrypt).
    static inline Hook UserEncrypt;
    /// Unscramble used when set (otherwise sampleEncrypt).
    static inline Hook UserDecrypt;

    /// Writes `data` to the file `filename` in the data folder.
    template <SaveRecord T> static eResult Save(const std::string& filename, const T& data) {
        if (isBlocked(filename)) return refuseBlocked(filename);
        std::vector<uint8_t> payload;
        std::string error;
        if (!data.toNrbf(payload, &error)) return failed(error);
        return saveBytes(filename, payload);
    }

    /// Reads the file `filename` of the data folder into a new record; `data` is empty unless the
    /// result is Success.
    template <SaveRecord T>
    static eResult Load(const std::string& filename, std::optional<T>& data) {
        data.reset();
        std::vector<uint8_t> payload;
        eResult result = loadBytes(filename, payload);
        if (result != Success) return result;
        std::string error;
        std::optional<T> record = T::fromNrbf(payload, &error);
        if (!record) {
            eResult r = failed("save data '" + filename + "' holds no readable record: " + error);
            keepAside(filename);
            return r;
        }
        data = std::move(record);
        return Success;
    }

    /// Deletes the file `filename` of the data folder; a missing file is no error.
    static void Delete(const std::string& filename);

    /// Writes the checksum of bytes 4.. into bytes 0-3, big-endian. An array shorter than 4 bytes
    /// has no room for it and is left as it is.
    static void addCheckSum(std::span<uint8_t> data);
    /// The scramble stage: UserEncrypt when set, else sampleEncrypt.
    static void encrypt(std::span<uint8_t> data);
    /// The unscramble stage: UserDecrypt when set, else sampleEncrypt.
    static void decrypt(std::span<uint8_t> data);
    /// Replaces every byte by its complement (its own inverse).
    static void sampleEncrypt(std::span<uint8_t> data);
    /// Checksum of bytes 4..: s := (s XOR b) << 1 over the bytes, keeping 32 bits. Only the last
    /// 31 bytes reach the result and its bit 0 is always 0; 4 bytes or fewer give 0.
    static int32_t caculateCheckSum(std::span<const uint8_t> data);
    /// True when bytes 0-3 hold the checksum of the rest (false for fewer than 4 bytes).
    static bool collateCheckSum(std::span<const uint8_t> data);

    /// Saving without the record type: checksum, deflate, scramble and write `payload`.
    static eResult saveBytes(const std::string& filename, std::span<const uint8_t> payload);
    /// Loading without the record type: read, unscramble, inflate and check; `payload` receives
    /// the bytes after the checksum on Success.
    static eResult loadBytes(const std::string& filename, std::vector<uint8_t>& payload);
    /// The in-memory stages of saving: the file bytes for `payload`.
    static eResult encodeFile(std::span<const uint8_t> payload, std::vector<uint8_t>& file);
    /// The in-memory stages of loading: the payload of the file bytes `file`.
    static eResult decodeFile(std::vector<uint8_t> file, std::vector<uint8_t>& payload);

    /// The switches and hooks back to their start values (tests).
    static void restoreStartValues();

private:
    static eResult failed(const std::string& message);
    /// After a load that could not use the file: moves it aside, or blocks saving over it.
    static void keepAside(const std::string& filename);
    static bool isBlocked(const std::string& filename);
    static eResult refuseBlocked(const std::string& filename);
};
