"""The game's level path in Python: centripetal Catmull-Rom through the control
points with an arc-length table, sampled the way engine/path/SplinePath does,
so that what the generator places "on the road" is on the road in the game."""

import math

SAMPLES_PER_SPAN = 48


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _len(a):
    return math.sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])


def _lerp_w(a, wa, b, wb):
    return (a[0] * wa + b[0] * wb, a[1] * wa + b[1] * wb, a[2] * wa + b[2] * wb)


def _knot(a, b):
    return max(math.sqrt(_len(_sub(b, a))), 1e-6)


def _catmull_rom(p0, p1, p2, p3, u):
    t0 = 0.0
    t1 = t0 + _knot(p0, p1)
    t2 = t1 + _knot(p1, p2)
    t3 = t2 + _knot(p2, p3)
    t = t1 + (t2 - t1) * u
    a1 = _lerp_w(p0, (t1 - t) / (t1 - t0), p1, (t - t0) / (t1 - t0))
    a2 = _lerp_w(p1, (t2 - t) / (t2 - t1), p2, (t - t1) / (t2 - t1))
    a3 = _lerp_w(p2, (t3 - t) / (t3 - t2), p3, (t - t2) / (t3 - t2))
    b1 = _lerp_w(a1, (t2 - t) / (t2 - t0), a2, (t - t0) / (t2 - t0))
    b2 = _lerp_w(a2, (t3 - t) / (t3 - t1), a3, (t - t1) / (t3 - t1))
    return _lerp_w(b1, (t2 - t) / (t2 - t1), b2, (t - t1) / (t2 - t1))


class Path:
    """A spline through control points (x, y, z), with distance look-ups."""

    def __init__(self, points):
        self.points = [tuple(float(c) for c in p) for p in points]
        self.table = [(0.0, 0, 0.0)]
        prev = self.point(0, 0.0)
        dist = 0.0
        for span in range(len(self.points) - 1):
            for s in range(1, SAMPLES_PER_SPAN + 1):
                u = s / SAMPLES_PER_SPAN
                p = self.point(span, u)
                dist += _len(_sub(p, prev))
                prev = p
                self.table.append((dist, span, u))
        self.length = dist

    def point(self, span, u):
        pts = self.points
        n = len(pts)
        span = min(max(span, 0), n - 2)
        p1, p2 = pts[span], pts[span + 1]
        p0 = pts[span - 1] if span > 0 else _lerp_w(p1, 2.0, p2, -1.0)
        p3 = pts[span + 2] if span + 2 < n else _lerp_w(p2, 2.0, p1, -1.0)
        return _catmull_rom(p0, p1, p2, p3, min(max(u, 0.0), 1.0))

    def sample(self, distance):
        """(position, unit direction) at a distance along the path."""
        distance = min(max(distance, 0.0), self.length)
        lo, hi = 1, len(self.table) - 1
        while lo < hi:  # first entry beyond the distance
            mid = (lo + hi) // 2
            if self.table[mid][0] > distance:
                hi = mid
            else:
                lo = mid + 1
        b, a = self.table[lo], self.table[lo - 1]
        ua = a[2] if a[1] == b[1] else 0.0
        step = b[0] - a[0]
        f = (distance - a[0]) / step if step > 0 else 0.0
        u = ua + (b[2] - ua) * f
        pos = self.point(b[1], u)
        ahead = self.point(b[1], min(u + 1e-3, 1.0))
        behind = self.point(b[1], max(u - 1e-3, 0.0))
        d = _sub(ahead, behind)
        n = _len(d) or 1.0
        return pos, (d[0] / n, d[1] / n, d[2] / n)

    def distance_at_z(self, z):
        """Distance along the path where it first reaches world z."""
        for dist, span, u in self.table:
            if self.point(span, u)[2] >= z:
                return dist
        return self.length

    def nearest_sideways(self, x, z):
        """Smallest distance on the ground from (x, z) to the path's centre line."""
        best = 1e9
        d = 0.0
        while d <= self.length:
            p, _ = self.sample(d)
            best = min(best, math.hypot(x - p[0], z - p[2]))
            d += 1.0
        return best


def place(path, distance, sideways):
    """World (x, z) and yaw in degrees of a point `sideways` to the right of the path."""
    pos, d = path.sample(distance)
    right = (d[2], -d[0])  # cross(up, forward) on the ground
    norm = math.hypot(*right) or 1.0
    x = pos[0] + right[0] / norm * sideways
    z = pos[2] + right[1] / norm * sideways
    return x, z, math.degrees(math.atan2(d[0], d[2]))
