#pragma once

/// Base of the records kept in the progress file.
class SecureData {
public:
    virtual ~SecureData() = default;
    /// Version stamp written with the record; never compared when reading.
    int dataVersion = 0;
};
