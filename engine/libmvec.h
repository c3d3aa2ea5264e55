// glibc's vector sine, cosine, arctangent, exponential and logarithm
// (libmvec), within 4 units of the last place: four lanes in AVX2, eight in
// AVX-512. glibc's math.h names them only to a compiler that vectorises
// loops, so they are declared here for the vector forms and their tests.
#ifndef KWO_ENGINE_LIBMVEC_H_
#define KWO_ENGINE_LIBMVEC_H_

#if defined(__x86_64__)
#include <immintrin.h>

extern "C" {
__m256d _ZGVdN4v_sin(__m256d);
__m256d _ZGVdN4v_cos(__m256d);
__m256d _ZGVdN4v_atan(__m256d);
__m256d _ZGVdN4v_exp(__m256d);
__m256d _ZGVdN4v_log(__m256d);
__m512d _ZGVeN8v_sin(__m512d);
__m512d _ZGVeN8v_cos(__m512d);
__m512d _ZGVeN8v_atan(__m512d);
__m512d _ZGVeN8v_exp(__m512d);
__m512d _ZGVeN8v_log(__m512d);
}
#endif  // __x86_64__

#endif  // KWO_ENGINE_LIBMVEC_H_
