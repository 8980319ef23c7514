// Householder QR least squares in long double, and the quantising loop.
#include "block_fit.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace {

constexpr int kDegree = 6;
constexpr long double kCount = 1e-6L; // value of one count
// A solve whose condition number exceeds this is refused: with the 64-bit
// significand of long double it would still leave 1e-10 relative, but a
// number this large means the samples do not span the block.
constexpr long double kMaxCond = 1e9L;

// Least squares of y ~ sum of a_j x^j, j = 0..deg, by Householder QR of the
// N x (deg+1) matrix of powers. Writes a[0..deg] and the Frobenius
// condition number |R| |R^-1| of the triangular factor (that of the
// matrix itself). Returns false for a rank-deficient matrix.
bool SolveLS(const std::vector<long double> &x, const std::vector<long double> &y,
             int deg, long double *a, long double *cond) {
  const std::size_t n = x.size();
  const int m = deg + 1;
  std::vector<long double> A(n * m); // column-major
  std::vector<long double> b(y);
  for (std::size_t i = 0; i < n; i++) {
    long double p = 1.0L;
    for (int j = 0; j < m; j++) {
      A[j * n + i] = p;
      p *= x[i];
    }
  }
  for (int j = 0; j < m; j++) {
    long double *col = &A[j * n];
    long double norm = 0.0L;
    for (std::size_t i = j; i < n; i++) norm += col[i] * col[i];
    norm = std::sqrt(norm);
    if (norm == 0.0L) return false;
    const long double alpha = col[j] > 0 ? -norm : norm;
    // v = col[j..] - alpha e_j, kept in place; beta = v.v / 2.
    col[j] -= alpha;
    const long double beta = -alpha * col[j];
    for (int k = j + 1; k < m; k++) {
      long double *ck = &A[k * n];
      long double s = 0.0L;
      for (std::size_t i = j; i < n; i++) s += col[i] * ck[i];
      s /= beta;
      for (std::size_t i = j; i < n; i++) ck[i] -= s * col[i];
    }
    long double s = 0.0L;
    for (std::size_t i = j; i < n; i++) s += col[i] * b[i];
    s /= beta;
    for (std::size_t i = j; i < n; i++) b[i] -= s * col[i];
    col[j] = alpha; // the diagonal of R
  }
  // R is the upper triangle of A (rows 0..deg). Back-substitution for a,
  // and R^-1 column by column for the condition number.
  auto R = [&](int i, int j) { return A[j * n + i]; };
  for (int i = m - 1; i >= 0; i--) {
    long double s = b[i];
    for (int j = i + 1; j < m; j++) s -= R(i, j) * a[j];
    a[i] = s / R(i, i);
  }
  long double normR = 0.0L, normInv = 0.0L;
  for (int j = 0; j < m; j++)
    for (int i = 0; i <= j; i++) normR += R(i, j) * R(i, j);
  for (int k = 0; k < m; k++) { // column k of R^-1
    long double e[kDegree + 1] = {};
    for (int i = k; i >= 0; i--) {
      long double s = (i == k) ? 1.0L : 0.0L;
      for (int j = i + 1; j <= k; j++) s -= R(i, j) * e[j];
      e[i] = s / R(i, i);
      normInv += e[i] * e[i];
    }
  }
  *cond = std::sqrt(normR) * std::sqrt(normInv);
  return std::isfinite(*cond);
}

} // namespace

bool FitRow(long double f_over_x, const std::vector<long double> &x,
            const std::vector<long double> &y, RowFit *fit) {
  const std::size_t n = x.size();
  std::vector<long double> resid(y);
  std::int32_t count[kDegree + 1];
  long double max_cond = 0.0L;
  for (int k = kDegree; k >= 0; k--) {
    long double a[kDegree + 1];
    long double cond = 0.0L;
    if (!SolveLS(x, resid, k, a, &cond) || cond > kMaxCond) return false;
    if (cond > max_cond) max_cond = cond;
    // a_k x^k = a_k (f / f_over_x)^k.
    const long double c = a[k] / std::pow(f_over_x, static_cast<long double>(k));
    const long double q = std::nearbyint(c / kCount);
    if (!(std::fabs(q) <= std::numeric_limits<std::int32_t>::max())) return false;
    count[k] = static_cast<std::int32_t>(q);
    const long double ck = count[k] * kCount;
    for (std::size_t i = 0; i < n; i++)
      resid[i] -= ck * std::pow(x[i] * f_over_x, static_cast<long double>(k));
  }
  long double max_resid = 0.0L;
  for (std::size_t i = 0; i < n; i++)
    if (std::fabs(resid[i]) > max_resid) max_resid = std::fabs(resid[i]);
  for (int k = 0; k <= kDegree; k++) fit->count[k] = count[k];
  fit->max_resid = max_resid;
  fit->max_cond = max_cond;
  return true;
}
