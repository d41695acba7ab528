"""A small SVG writer for the balance report's charts: line and bar series over
whole-number x values (levels), with axes, grid lines, ticks and a legend."""

from xml.sax.saxutils import escape

PALETTE = ["#2f6fd0", "#e0762b", "#3a9d4f", "#b23a48", "#7d5ba6"]


def nice_step(span, ticks=5):
    """A round tick step (1, 2 or 5 times a power of ten) giving about ticks steps."""
    if span <= 0:
        return 1.0
    raw = span / ticks
    power = 10 ** len(str(int(raw))) / 10 if raw >= 1 else 10 ** -len(str(int(1 / raw)))
    for m in (1, 2, 5, 10):
        if raw <= m * power:
            return m * power
    return 10 * power


class Chart:
    """One chart: add series, then text() gives the SVG document."""

    def __init__(self, title, x_label, y_label, width=640, height=320, y_min=0.0, y_max=None):
        self.title, self.x_label, self.y_label = title, x_label, y_label
        self.width, self.height = width, height
        self.y_min, self.y_max = y_min, y_max
        self.series = []  # (kind, name, {x: y})

    def line(self, name, points):
        self.series.append(("line", name, dict(points)))

    def bars(self, name, points):
        self.series.append(("bars", name, dict(points)))

    def text(self):
        left, right, top, bottom = 64, 150, 36, 44
        w, h = self.width - left - right, self.height - top - bottom
        xs = sorted({x for _, _, pts in self.series for x in pts})
        ys = [y for _, _, pts in self.series for y in pts.values() if y is not None]
        x_lo, x_hi = (xs[0], xs[-1]) if xs else (0, 1)
        y_lo = self.y_min if self.y_min is not None else min(ys or [0])
        y_hi = self.y_max if self.y_max is not None else max(ys or [1])
        if y_hi <= y_lo:
            y_hi = y_lo + 1
        step = nice_step(y_hi - y_lo)
        y_hi = y_lo + step * max(1, -(-(y_hi - y_lo) // step))
        slots = max(1, x_hi - x_lo + 1)

        def px(x):
            return left + (x - x_lo + 0.5) * w / slots

        def py(y):
            return top + h - (y - y_lo) * h / (y_hi - y_lo)

        out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" height="{self.height}" '
               f'viewBox="0 0 {self.width} {self.height}" font-family="sans-serif" font-size="11">',
               f'<rect width="{self.width}" height="{self.height}" fill="white"/>',
               f'<text x="{left}" y="20" font-size="14" font-weight="bold">{escape(self.title)}</text>']
        y = y_lo
        while y <= y_hi + step / 2:
            out.append(f'<line x1="{left}" y1="{py(y):.1f}" x2="{left + w}" y2="{py(y):.1f}" stroke="#ddd"/>')
            label = f"{y:g}" if abs(y) < 1e6 else f"{y:.3g}"
            out.append(f'<text x="{left - 6}" y="{py(y) + 4:.1f}" text-anchor="end">{label}</text>')
            y += step
        for x in range(x_lo, x_hi + 1):
            out.append(f'<text x="{px(x):.1f}" y="{top + h + 16}" text-anchor="middle">{x}</text>')
        out.append(f'<line x1="{left}" y1="{top + h}" x2="{left + w}" y2="{top + h}" stroke="#444"/>')
        out.append(f'<line x1="{left}" y1="{top}" x2="{left}" y2="{top + h}" stroke="#444"/>')
        out.append(f'<text x="{left + w / 2}" y="{self.height - 8}" text-anchor="middle">{escape(self.x_label)}</text>')
        out.append(f'<text transform="translate(14 {top + h / 2}) rotate(-90)" text-anchor="middle">'
                   f'{escape(self.y_label)}</text>')
        bar_sets = [s for s in self.series if s[0] == "bars"]
        bar_w = 0.8 * w / slots / max(1, len(bar_sets))
        for i, (kind, name, pts) in enumerate(self.series):
            colour = PALETTE[i % len(PALETTE)]
            if kind == "bars":
                k = bar_sets.index((kind, name, pts))
                for x, v in sorted(pts.items()):
                    if v is None:
                        continue
                    x0 = px(x) - 0.4 * w / slots + k * bar_w
                    top_y = py(max(v, y_lo))
                    out.append(f'<rect x="{x0:.1f}" y="{top_y:.1f}" width="{bar_w:.1f}" '
                               f'height="{top + h - top_y:.1f}" fill="{colour}"/>')
            else:
                run = []
                for x, v in sorted(pts.items()):
                    if v is None:
                        if len(run) > 1:
                            out.append(f'<polyline fill="none" stroke="{colour}" stroke-width="2" points="{" ".join(run)}"/>')
                        run = []
                        continue
                    run.append(f"{px(x):.1f},{py(v):.1f}")
                    out.append(f'<circle cx="{px(x):.1f}" cy="{py(v):.1f}" r="2.5" fill="{colour}"/>')
                if len(run) > 1:
                    out.append(f'<polyline fill="none" stroke="{colour}" stroke-width="2" points="{" ".join(run)}"/>')
            ly = top + 8 + 18 * i
            out.append(f'<rect x="{left + w + 14}" y="{ly - 8}" width="12" height="10" fill="{colour}"/>')
            out.append(f'<text x="{left + w + 32}" y="{ly + 1}">{escape(name)}</text>')
        out.append("</svg>")
        return "\n".join(out) + "\n"
